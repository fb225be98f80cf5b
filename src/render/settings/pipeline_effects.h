#pragma once

namespace qx {

class Camera;

// The outline of what is selected and the water, which the pipeline draws for the game.
struct PipelineEffects {
  // Hands the frame's outline queue and the listed water renderers to the engine. A picture that is taken
  // again in the same frame gets them again.
  static void BeginFrame();
  // Whether the camera lays the outlines into its effect texture, the rim's width, and the sky-only
  // reflection's switch.
  static void BeginCamera(Camera& camera, bool game_camera);
  static void EndCamera(Camera& camera);
  // How many outlines the frame handed over.
  static int OutlinesDrawn();
};

}  // namespace qx
