/*
 * Draws one sub-mesh at one or many places: Submit resolves the values, chooses the program,
 * brings the mesh's buffers up to date, sets the render states and issues the triangles. BindMesh
 * and SetModelMatrices both write to the vertex array that is bound at the time, so the mesh is
 * bound before its matrices are set. Where repeating pays, DrawRepeated binds a mesh of copies
 * instead and gives each vertex its matrix. The flag of SetMirrored is shared state that holds for
 * the draws after it until it is set again.
 */
#include <GLES3/gl31.h>

#include "engine/graphics/gl/driver.h"
#include "engine/graphics/graphics.h"

namespace qx::gl {
namespace {

// As common.glsl numbers them. The model matrix takes four.
enum Attribute : GLuint { kPosition, kNormal, kUv, kColor, kModel };

constexpr PropertyId kBlend = "_Blend", kCull = "_Cull", kZTest = "_ZTest", kZWrite = "_ZWrite",
                     kColorWrite = "_ColorWrite";

// A software rasteriser starts afresh for each instance, which costs as much as dozens of vertices. So the
// instances of a mesh up to this size are drawn as one mesh of many copies, with a matrix at each vertex.
constexpr size_t kMaxVerticesToRepeat = 96;

struct GpuMesh {
  Object array{Object::Kind::VertexArray};
  Object positions{Object::Kind::Buffer}, normals{Object::Kind::Buffer}, uvs{Object::Kind::Buffer},
      colors{Object::Kind::Buffer}, indices{Object::Kind::Buffer};
  // The versions last uploaded, empty before the first upload. `movement` covers the positions and
  // normals, which can thus be refilled without sending the uvs, colours and indices again.
  std::optional<uint32_t> version, movement;
  size_t index_count = 0;
  std::map<int, Mesh> repeated;  // By sub-mesh, each made when it is first needed.
};

template <class T>
void Fill(GLenum kind, GLuint buffer, std::span<const T> values) {
  glBindBuffer(kind, buffer);
  glBufferData(kind, static_cast<GLsizeiptr>(values.size_bytes()), values.data(), GL_DYNAMIC_DRAW);
}

template <class T>
void FillAttribute(Attribute attribute, GLuint buffer, const std::vector<T>& values) {
  // With the array off, the shader reads the constant that BindMesh sets for this attribute.
  if (values.empty()) return glDisableVertexAttribArray(attribute);
  Fill(GL_ARRAY_BUFFER, buffer, std::span(values));
  // Colours go up as four bytes that are normalised, so 255 arrives in the shader as 1. Other
  // types are taken as plain floats, so a Vector3 counts as 12 / 4 = 3 of them.
  constexpr bool kBytes = std::is_same_v<T, Color32>;
  glVertexAttribPointer(attribute, kBytes ? 4 : sizeof(T) / sizeof(float),
                        kBytes ? GL_UNSIGNED_BYTE : GL_FLOAT, kBytes, 0, nullptr);
  glEnableVertexAttribArray(attribute);
}

GpuMesh& BindMesh(const Mesh& mesh) {
  if (!mesh.gpu.object) mesh.gpu.object = std::make_shared<GpuMesh>();
  auto& gpu = *static_cast<GpuMesh*>(mesh.gpu.object.get());
  // The vertex array records the attribute pointers and the index buffer, so it has to be bound
  // before any of them is filled.
  glBindVertexArray(gpu.array);
  if (gpu.version != mesh.Version()) {
    mesh.Validate();
    FillAttribute(kUv, gpu.uvs, mesh.uvs);
    FillAttribute(kColor, gpu.colors, mesh.colors);
    Fill(GL_ELEMENT_ARRAY_BUFFER, gpu.indices, std::span(mesh.indices));
    gpu.index_count = mesh.indices.size();
    gpu.version = mesh.Version();
    // A new version may have another number of vertices, so the positions and normals are made to
    // follow below.
    gpu.movement.reset();
  }
  if (std::exchange(gpu.movement, mesh.Movement()) != mesh.Movement()) {
    FillAttribute(kPosition, gpu.positions, mesh.positions);
    FillAttribute(kNormal, gpu.normals, mesh.normals);
    // The copies hold the old vertices. DrawRepeated makes them anew when it needs them.
    gpu.repeated.clear();
  }
  // For the lists that the mesh lacks.
  glVertexAttrib3f(kNormal, 0, 1, 0);
  glVertexAttrib2f(kUv, 0, 0);
  glVertexAttrib4f(kColor, 1, 1, 1, 1);
  return gpu;
}

enum class Per { Vertex, Instance };

// Whether the whole view is mirrored. SetModelMatrices compares it with the handedness of the
// object.
bool& Mirrored() {
  static bool mirrored = false;
  return mirrored;
}

// Sets the matrix as four vec4 attributes, one for each column. A single matrix is passed as
// constant values without a buffer; more are read from a shared buffer that is refilled at each
// call. Clockwise triangles are the front ones; a mirrored object or a mirrored view turns that
// round, and both together cancel out. Only the first matrix is examined, so the matrices of one
// draw must agree in handedness.
void SetModelMatrices(std::span<const Matrix4> matrices, Per per) {
  static const Object& buffer = *new Object(Object::Kind::Buffer);
  if (matrices.size() > 1) Fill(GL_ARRAY_BUFFER, buffer, matrices);
  for (int column = 0; column < 4; ++column) {
    const GLuint attribute = kModel + column;
    if (matrices.size() == 1) {
      glDisableVertexAttribArray(attribute);
      glVertexAttrib4fv(attribute, &matrices[0][column].x);
    } else {
      glVertexAttribPointer(attribute, 4, GL_FLOAT, false, sizeof(Matrix4),
                            reinterpret_cast<void*>(column * sizeof(Vector4)));
      glVertexAttribDivisor(attribute, per == Per::Instance ? 1 : 0);
      glEnableVertexAttribArray(attribute);
    }
  }
  // A mirrored object's triangles run the other way round.
  glFrontFace((glm::determinant(glm::mat3(matrices[0])) < 0) != Mirrored() ? GL_CCW : GL_CW);
}

void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

void SetRenderStates(const Inputs& inputs) {
  // By BlendMode: the factors of the new colour and of the old.
  constexpr std::pair<GLenum, GLenum> kFactors[] = {
      {GL_ONE, GL_ZERO},       {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_SRC_ALPHA, GL_ONE},
      {GL_DST_COLOR, GL_ZERO}, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},       {GL_ONE, GL_ONE}};
  // Clamped because it indexes kFactors, whose rows follow the order of BlendMode.
  const int blend = Clamp(inputs.Int(kBlend, 0), 0, static_cast<int>(BlendMode::Max));
  Switch(GL_BLEND, BlendMode(blend) != BlendMode::Off);
  glBlendEquation(BlendMode(blend) == BlendMode::Max ? GL_MAX : GL_FUNC_ADD);
  // Alpha has factors of its own, whatever the mode, so that coverage builds up in the target: 0.5
  // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. GL_MAX ignores all factors.
  glBlendFuncSeparate(kFactors[blend].first, kFactors[blend].second, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  const auto cull = CullMode(inputs.Int(kCull, static_cast<int>(CullMode::Back)));
  Switch(GL_CULL_FACE, cull != CullMode::Off);
  glCullFace(cull == CullMode::Front ? GL_FRONT : GL_BACK);

  const int test = Clamp(inputs.Int(kZTest, static_cast<int>(DepthTest::LessEqual)), 1, 8);
  const bool write_depth = inputs.Int(kZWrite, 1), write_color = inputs.Int(kColorWrite, 1);
  // OpenGL writes no depth while the test is off, so a draw that writes depth keeps it on even if
  // it always passes.
  Switch(GL_DEPTH_TEST, write_depth || DepthTest(test) != DepthTest::Always);
  // The eight comparisons have consecutive values in OpenGL, so 1 gives GL_NEVER and 8 gives
  // GL_ALWAYS.
  glDepthFunc(GL_NEVER + test - 1);
  glDepthMask(write_depth);
  glColorMask(write_color, write_color, write_color, write_color);
}

void DrawTriangles(SubMesh part, size_t instances) {
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.count), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(part.first * sizeof(uint32_t)),
                          static_cast<GLsizei>(instances));
}

bool IsWorthRepeating(const Draw& draw) {
  static const bool software = Contains(DriverName(), "llvmpipe");
  return software && draw.mesh->VertexCount() <= kMaxVerticesToRepeat && draw.matrices.size() > 1 &&
         draw.matrices.size() <= Graphics::kMaxInstances;
}

// Makes kMaxInstances copies in a row at once, so that one mesh serves any number of instances up
// to that. Each copy holds all the vertices of the mesh but only the indices of `part`.
MeshData Repeated(const Mesh& mesh, SubMesh part) {
  MeshData copies;
  const auto append = [](auto& list, const auto& more) { list.insert(list.end(), more.begin(), more.end()); };
  for (size_t i = 0; i < Graphics::kMaxInstances; ++i) {
    for (const uint32_t index : std::span(mesh.indices).subspan(part.first, part.count))
      copies.indices.push_back(copies.VertexCount() + index);
    append(copies.positions, mesh.positions);
    append(copies.normals, mesh.normals);
    append(copies.uvs, mesh.uvs);
    append(copies.colors, mesh.colors);
  }
  return copies;
}

void DrawRepeated(const Draw& draw, GpuMesh& gpu, SubMesh part) {
  static auto& matrices = *new std::vector<Matrix4>;
  if (!gpu.repeated.contains(draw.sub_mesh)) gpu.repeated.emplace(draw.sub_mesh, Repeated(*draw.mesh, part));
  matrices.clear();
  // One matrix for each vertex, in the order of the copies: 3 instances of a 4-vertex quad take 12
  // matrices.
  for (const Matrix4& matrix : draw.matrices)
    matrices.insert(matrices.end(), draw.mesh->VertexCount(), matrix);
  BindMesh(gpu.repeated.at(draw.sub_mesh));
  SetModelMatrices(matrices, Per::Vertex);
  // Only as many copies are drawn as there are instances: 3 instances of a part with 6 indices
  // draw the first 18.
  DrawTriangles({0, part.count * static_cast<uint32_t>(draw.matrices.size())}, 1);
}

}  // namespace

void Submit(const Draw& draw, int pass, const ShaderInputs* forced) {
  const SubMesh part = draw.mesh->GetSubMesh(draw.sub_mesh);
  if (part.count == 0 || draw.matrices.empty()) return;
  const Inputs inputs(*draw.material, pass, draw.block, forced, draw.main_texture);
  if (!UseProgram(inputs, ProgramKind::Drawing)) return;
  GpuMesh& gpu = BindMesh(*draw.mesh);
  // The range must lie both in the uploaded indices and in the mesh's own list, from which
  // Repeated reads. The sum is made in size_t so that two large 32-bit numbers do not wrap round.
  if (size_t{part.first} + part.count > std::min(gpu.index_count, draw.mesh->indices.size())) return;
  SetRenderStates(inputs);
  if (IsWorthRepeating(draw)) return DrawRepeated(draw, gpu, part);
  SetModelMatrices(draw.matrices, Per::Instance);
  DrawTriangles(part, draw.matrices.size());
}

void SetMirrored(bool mirrored) { Mirrored() = mirrored; }

}  // namespace qx::gl
