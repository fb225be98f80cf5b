/*
 * Creates the driver's objects at once but deletes them late: a destructor only puts the name on a
 * locked list, and Start empties that list when the context is there. The rest asks the driver
 * what it is and can do, fills the camera's uniform block and runs compute passes.
 */
#include "engine/graphics/gl/driver.h"

#include <GLES3/gl31.h>

#include <bit>

#include "engine/device/window.h"

namespace qx::gl {
namespace {

// The objects let go since the last start. It keeps room for every object not yet deleted, so that letting
// go, which may happen inside any frame, never grows it.
struct Garbage {
  std::mutex mutex;
  std::vector<std::pair<Object::Kind, GLuint>> objects;
  size_t held = 0;  // Made and not yet deleted.
};
Garbage& garbage = *new Garbage;

void Delete(Object::Kind kind, GLuint id) {
  // clang-format off
  switch (kind) {
    case Object::Kind::Buffer: return glDeleteBuffers(1, &id);
    case Object::Kind::VertexArray: return glDeleteVertexArrays(1, &id);
    case Object::Kind::Texture: return glDeleteTextures(1, &id);
    case Object::Kind::Framebuffer: return glDeleteFramebuffers(1, &id);
    case Object::Kind::Program: return glDeleteProgram(id);
  }
  // clang-format on
}

}  // namespace

Object::Object(Kind kind) : kind_(kind) {
  // clang-format off
  switch (kind) {
    case Kind::Buffer: glGenBuffers(1, &id_); break;
    case Kind::VertexArray: glGenVertexArrays(1, &id_); break;
    case Kind::Texture: glGenTextures(1, &id_); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &id_); break;
    case Kind::Program: id_ = glCreateProgram(); break;
  }
  // clang-format on
  const std::lock_guard lock(garbage.mutex);
  // `held` counts objects in use as well as those waiting, so the list could take them all. With
  // room for 8, the ninth object reserves 16.
  if (++garbage.held > garbage.objects.capacity()) garbage.objects.reserve(std::bit_ceil(garbage.held));
}

// No call to OpenGL is made here, since the context belongs to one thread and this may run on
// another.
Object::~Object() {
  const std::lock_guard lock(garbage.mutex);
  garbage.objects.emplace_back(kind_, id_);
}

void Start() {
  Window::RequireContext();
  const std::lock_guard lock(garbage.mutex);
  for (const auto& [kind, id] : garbage.objects) Delete(kind, id);
  // Counted off before the list is emptied, which keeps its capacity.
  garbage.held -= garbage.objects.size();
  garbage.objects.clear();
}

std::string DriverName() { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

bool HasExtension(std::string_view name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    if (name == reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i))) return true;
  }
  return false;
}

void SetCamera(const CameraUniforms& uniforms) {
  static const Object& buffer = *new Object(Object::Kind::Buffer);
  // This also binds the buffer to the general uniform target, through which the next line fills
  // it.
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
  glBufferData(GL_UNIFORM_BUFFER, sizeof uniforms, &uniforms, GL_STREAM_DRAW);
}

void Dispatch(const Material& material, int pass, const Vector3Int& groups) {
  if (!UseProgram(Inputs(material, pass, nullptr, nullptr), ProgramKind::Compute)) return;
  glDispatchCompute(groups.x, groups.y, groups.z);
  // Makes what the pass wrote visible to whatever reads it next, be it a draw, a fetch or a
  // read-back.
  glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

}  // namespace qx::gl
