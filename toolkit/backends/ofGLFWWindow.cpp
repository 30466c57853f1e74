// The real window: GLFW 3.3 with an OpenGL 2.1 context (GLEW), and the run set-up that installs
// every real device.
// Implements: ofSetupOpenGL (a window of fixed size and its GL renderer, then the audio device),
// size and screen queries, cursor show and hide, the close control, key events translated to the
// toolkit's key codes, and frame pacing where swapping buffers does not wait for the display.
// Does not: deliver mouse, resize or drop events (no caller takes them), or change the video mode.

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofKeyTranslator.h"
#include "ofLog.h"
#include "ofOpenALSound.h"
#include "ofSoundPlayer.h"
#include "ofWindow.h"

static_assert(ofKeyTranslator::Press == GLFW_PRESS && ofKeyTranslator::Repeat == GLFW_REPEAT &&
              ofKeyTranslator::Release == GLFW_RELEASE);
static_assert(ofKeyTranslator::KeyUnknown == GLFW_KEY_UNKNOWN &&
              ofKeyTranslator::KeyEscape == GLFW_KEY_ESCAPE &&
              ofKeyTranslator::KeyLeft == GLFW_KEY_LEFT && ofKeyTranslator::KeyUp == GLFW_KEY_UP &&
              ofKeyTranslator::KeyRight == GLFW_KEY_RIGHT &&
              ofKeyTranslator::KeyDown == GLFW_KEY_DOWN && GLFW_KEY_LAST < ofKeyTranslator::KeyRange);

namespace {

// GLFW reports errors through a callback; the last one names the cause when start-up fails.
std::string lastGlfwError;
bool windowReady = false;

void onGlfwError(int code, const char* description) {
    lastGlfwError = description ? description : "unknown error";
    if (windowReady) ofLogError("ofGLFWWindow") << "GLFW error " << code << ": " << lastGlfwError;
}

// A program set up for a window cannot run without one: one line, headed by the window's title,
// saying why, and a failure status.
[[noreturn]] void failWithoutWindow(const std::string& title, const std::string& step,
                                    const std::string& reason) {
    std::fprintf(stderr, "%s: cannot open the window (%s): %s\n", title.c_str(), step.c_str(),
                 reason.c_str());
    std::exit(1);
}

// Sleeps so that frames follow one another at a steady rate; after a late frame it starts anew
// instead of hurrying to catch up.
class FramePacer {
public:
    explicit FramePacer(double hertz)
        : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / hertz))) {}
    void wait() {
        const auto now = Clock::now();
        if (now < next_) {
            std::this_thread::sleep_until(next_);
            next_ += period_;
        } else {
            next_ = now + period_;
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point next_ = Clock::now();
};

// The primary monitor's refresh rate, 60 when there is no monitor or it does not say.
double refreshRate() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

// Whether the driver can make buffer swaps wait for the display.
bool hasSwapControl() {
    return glfwExtensionSupported("GLX_EXT_swap_control") ||
           glfwExtensionSupported("GLX_SGI_swap_control") ||
           glfwExtensionSupported("GLX_MESA_swap_control") ||
           glfwExtensionSupported("WGL_EXT_swap_control");
}

class ofGLFWWindow : public ofWindowBackend {
public:
    explicit ofGLFWWindow(GLFWwindow* window) : window_(window), pacer_(refreshRate()) {
        glfwSetWindowUserPointer(window_, this);
        glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int scancode, int action, int) {
            self(w).translator_.onKey(key, scancode, action);
        });
        glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int codepoint) {
            self(w).translator_.onChar(codepoint);
        });
        // The size is asked hundreds of times a frame, and asking X11 is a round trip to the
        // server each time: keep it here, as GLFW reports its changes.
        glfwGetWindowSize(window_, &surface_->width, &surface_->height);
        glfwGetFramebufferSize(window_, &surface_->framebufferWidth, &surface_->framebufferHeight);
        glfwSetWindowSizeCallback(window_, [](GLFWwindow* w, int width, int height) {
            self(w).surface_->width = width;
            self(w).surface_->height = height;
        });
        glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int width, int height) {
            self(w).surface_->framebufferWidth = width;
            self(w).surface_->framebufferHeight = height;
        });
        glfwSwapInterval(1);
        paced_ = !hasSwapControl();
    }
    ~ofGLFWWindow() override {
        windowReady = false;
        glfwDestroyWindow(window_);
        glfwTerminate();
    }

    int getWidth() const override { return surface_->width; }
    int getHeight() const override { return surface_->height; }
    int getWindowHeight() const override { return surface_->height; }
    // The screen under the window's centre. GLFW lists the primary monitor first, which is the
    // one to fall back on when the centre is off every screen.
    int getScreenWidth() const override {
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        std::vector<ofScreenArea> screens;
        for (int i = 0; i < count; ++i) {
            ofScreenArea area{0, 0, 0, 0};
            glfwGetMonitorPos(monitors[i], &area.x, &area.y);
            if (const GLFWvidmode* mode = glfwGetVideoMode(monitors[i])) {
                area.width = mode->width;
                area.height = mode->height;
            }
            screens.push_back(area);
        }
        int x = 0, y = 0;
        glfwGetWindowPos(window_, &x, &y);
        return ofScreenWidthAt(screens, x + surface_->width / 2, y + surface_->height / 2);
    }
    void setCursorVisible(bool visible) override {
        glfwSetInputMode(window_, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
    }
    void pollEvents(const ofWindowEvents& events) override {
        glfwPollEvents();
        for (const ofKeyEvent& e : translator_.takeEvents()) {
            const auto& hook = e.pressed ? events.keyPressed : events.keyReleased;
            if (hook) hook(e.code);
        }
    }
    void present() override {
        glfwSwapBuffers(window_);
        if (paced_) pacer_.wait();
    }
    bool shouldClose() const override { return glfwWindowShouldClose(window_); }
    void setShouldClose() override { glfwSetWindowShouldClose(window_, GLFW_TRUE); }

    // Alive as long as the window and its GL context.
    std::weak_ptr<const ofGLSurface> surface() const { return surface_; }

private:
    static ofGLFWWindow& self(GLFWwindow* w) {
        return *static_cast<ofGLFWWindow*>(glfwGetWindowUserPointer(w));
    }

    GLFWwindow* window_;
    std::shared_ptr<ofGLSurface> surface_ = std::make_shared<ofGLSurface>();
    ofKeyTranslator translator_;
    FramePacer pacer_;
    bool paced_ = false;
};

}  // namespace

void ofSetupOpenGL(int width, int height, ofWindowMode mode, const std::string& title) {
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) failWithoutWindow(title, "starting GLFW", lastGlfwError);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    // The caller's world is the window's size; window managers honour this, others may still
    // resize the window (see ofWindow.h).
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWmonitor* monitor = mode == OF_FULLSCREEN ? glfwGetPrimaryMonitor() : nullptr;
    GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), monitor, nullptr);
    if (!window) failWithoutWindow(title, "no OpenGL 2.1 window", lastGlfwError);
    glfwMakeContextCurrent(window);
    if (const GLenum status = glewInit(); status != GLEW_OK) {
        const auto* reason = reinterpret_cast<const char*>(glewGetErrorString(status));
        failWithoutWindow(title, "OpenGL functions", reason);
    }
    windowReady = true;
    auto backend = std::make_shared<ofGLFWWindow>(window);
    ofSetRendererBackend(ofCreateGLRenderer(backend->surface()));
    ofSetWindowBackend(backend);
    // Without an audio device, nullptr leaves the silent default in place.
    ofSetSoundBackend(ofCreateOpenALSoundBackend());
}
