/*
 * Writes the GL driver's errors and high-severity messages to the log. Install registers OnMessage
 * with the current context, and the driver calls it from then on. OnMessage filters by type and
 * severity, counts the errors and asks RepeatsOf for the counter that limits how often one message
 * id is logged. That table has no lock and relies on the synchronous delivery Install turns on.
 */
#include "engine/render/GlDebugOutput.h"

#include "engine/app/Log.h"

#include <epoxy/gl.h>

#include <atomic>
#include <string>

namespace Engine::GlDebugOutput {

namespace {

std::atomic<int> errorCount{0};

// A driver repeats an error every frame when a draw is wrong: the first few
// reports of each message id are logged, then one line says the rest are not.
constexpr int RepeatsLogged = 3;
constexpr int TrackedIds = 64;
GLuint trackedId[TrackedIds];
int trackedCount[TrackedIds];
int tracked = 0;

// Finds the id by linear search, or adds it with a count of zero. Once 64 ids are held, further
// ones share the static counter, so together they get three full lines and one closing line.
int& RepeatsOf(GLuint id) {
    for (int i = 0; i < tracked; ++i)
        if (trackedId[i] == id) return trackedCount[i];
    static int untracked = 0;
    if (tracked == TrackedIds) return untracked;
    trackedId[tracked] = id;
    trackedCount[tracked] = 0;
    return trackedCount[tracked++];
}

const char* SourceName(GLenum source) {
    switch (source) {
    case GL_DEBUG_SOURCE_API:
        return "API";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM:
        return "window system";
    case GL_DEBUG_SOURCE_SHADER_COMPILER:
        return "shader compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY:
        return "third party";
    case GL_DEBUG_SOURCE_APPLICATION:
        return "application";
    default:
        return "other";
    }
}

void GLAPIENTRY OnMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                          const GLchar* message, const void*) {
    const bool error = type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR;
    // Notifications and low-severity remarks (buffer placement, recompiles) are noise.
    if (!error && severity != GL_DEBUG_SEVERITY_HIGH) return;
    // Counted before the repeat limit, so errors that are no longer logged still show in
    // ErrorsReported.
    if (error) errorCount.fetch_add(1, std::memory_order_relaxed);
    int& repeats = RepeatsOf(id);
    // With RepeatsLogged at 3, reports 1 to 3 are written in full, the 4th writes the closing line
    // and the 5th onwards stop here.
    if (++repeats > RepeatsLogged + 1) return;
    std::string line = error ? "GL error: " : "GL warning: ";
    if (repeats == RepeatsLogged + 1) {
        line += "message " + std::to_string(id) + " keeps repeating; further repeats are not logged";
    } else {
        line.append(message,
                    length > 0 ? static_cast<std::size_t>(length) : std::char_traits<char>::length(message));
        line += " (source ";
        line += SourceName(source);
        line += ", id " + std::to_string(id) + ")";
    }
    Log::Write(error ? LogLevel::Error : LogLevel::Warn, line);
}

} // namespace

bool Install() {
    // Debug output is core from desktop GL 4.3 and ES 3.2 (epoxy gives these as 43 and 32); older
    // contexts need the extension.
    const bool available = (epoxy_is_desktop_gl() && epoxy_gl_version() >= 43) ||
                           (!epoxy_is_desktop_gl() && epoxy_gl_version() >= 32) ||
                           epoxy_has_gl_extension("GL_KHR_debug");
    if (!available) return false;
    tracked = 0;
    glEnable(GL_DEBUG_OUTPUT);
    // Reports arrive on the calling thread, inside the call that caused them.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(&OnMessage, nullptr);
    // Lets all messages through at the driver, leaving the choice to OnMessage.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    return true;
}

int ErrorsReported() {
    return errorCount.load(std::memory_order_relaxed);
}

} // namespace Engine::GlDebugOutput
