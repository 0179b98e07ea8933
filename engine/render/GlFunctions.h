/*
 * Keeps the OpenGL entry points in one list macro from which the rest is generated: Functions
 * expands it to declare a pointer for each entry, and Load expands it again to look each one up.
 * With the prototypes switched off, the GL header supplies types and constants but no functions to
 * link against, so calls go through a Functions object. Load must have returned true, with a
 * context current, before a pointer is called.
 */
#pragma once
// The OpenGL ES 3.0 subset the renderer calls, loaded at run time from the current context
// (an ES 3 context or a desktop core context: both offer these entry points).
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace engine::gl {

// Each X pairs a pointer type from the GL header with the entry point's name less its gl prefix.
// X(PFNGLCLEARPROC, Clear), for example, becomes a member Clear that is looked up as "glClear".
// The loader casts to the given type, so a type that does not belong to the name still compiles
// and goes wrong only when called. An entry added here is also required: Load fails where it
// cannot be found.
#define GOOLER_GL_FUNCTIONS(X)                                                         \
  X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear) X(PFNGLVIEWPORTPROC, Viewport) \
  X(PFNGLSCISSORPROC, Scissor) X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable)       \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate) X(PFNGLDEPTHMASKPROC, DepthMask)          \
  X(PFNGLDEPTHFUNCPROC, DepthFunc) X(PFNGLGENBUFFERSPROC, GenBuffers)                         \
  X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData)                       \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)       \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                 \
  X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)               \
  X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)               \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLCREATEPROGRAMPROC, CreateProgram)     \
  X(PFNGLATTACHSHADERPROC, AttachShader) X(PFNGLLINKPROGRAMPROC, LinkProgram)                 \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)     \
  X(PFNGLUSEPROGRAMPROC, UseProgram) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)       \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv) X(PFNGLUNIFORM4FPROC, Uniform4f)             \
  X(PFNGLUNIFORM3FPROC, Uniform3f) X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM1FPROC, Uniform1f) \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLDELETESHADERPROC, DeleteShader)   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLGENTEXTURESPROC, GenTextures)               \
  X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D)                     \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)           \
  X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLACTIVETEXTUREPROC, ActiveTexture)               \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures) X(PFNGLDRAWARRAYSPROC, DrawArrays)               \
  X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)         \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                         \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                   \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) X(PFNGLREADPIXELSPROC, ReadPixels)             \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers) X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor) X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced) \
  X(PFNGLGETERRORPROC, GetError) X(PFNGLGETSTRINGPROC, GetString) X(PFNGLREADBUFFERPROC, ReadBuffer)

// The pointers start null. After a failed Load the entries before the missing one are already set
// and the later ones are not, so a table is fit for use only after a true result. The name given
// back through missing is a string literal and needs no freeing; missing itself may be null.
struct Functions {
#define GOOLER_GL_DECLARE(type, name) type name = nullptr;
  GOOLER_GL_FUNCTIONS(GOOLER_GL_DECLARE)
#undef GOOLER_GL_DECLARE
  // False (naming the first missing one) when an entry point is not there.
  bool Load(void* (*getProc)(const char*), const char** missing);
};

}  // namespace engine::gl
