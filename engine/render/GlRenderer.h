#pragma once
// The renderer: reads the world and the widget tree and draws them with the OpenGL ES 3.0
// subset; it never changes either. Every mesh renderer is drawn with its primitive and
// colour under one directional light, then particles, trails, lines and decals, then the
// canvases (world space in the scene, then camera and overlay canvases) with their images
// and texts. A sprite that cannot be found is a flat rectangle with the sprite's name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class GlRenderer {
 public:
  struct Stats {
    int meshes = 0, particles = 0, lines = 0, graphics = 0, glyphs = 0, drawCalls = 0;
  };

  // Needs the GL context current; `getProc` answers its entry points; `gles` when the
  // context is OpenGL ES (else a desktop core context). nullptr, with `error`, on failure.
  static std::unique_ptr<GlRenderer> Create(void* (*getProc)(const char*), bool gles, std::string* error);
  ~GlRenderer();

  // Draws one frame of width × height pixels into the renderer's own frame buffer and copies
  // it to the window's.
  void Render(World& world, int width, int height);
  // The last frame, RGBA rows from the top.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  const Stats& stats() const;

 private:
  GlRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (from the top) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine
