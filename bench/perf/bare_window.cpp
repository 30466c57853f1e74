// The yardstick for the game's costs: a bare GLFW window with the game's OpenGL 2.1 context and
// size, cleared and presented every frame, and nothing else (no fonts, sounds or game). Not part of
// the game; perf.sh runs it beside the game under the same Xvfb. Like the game where swaps do not
// wait for the display (as under Xvfb), it paces itself to 60 frames a second, so that both spend
// their frames alike. Ends when the window is closed.
#include <GLFW/glfw3.h>

#include <chrono>
#include <thread>

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(1024, 768, "bare window", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    const auto period = std::chrono::microseconds(1000000 / 60);
    auto next = std::chrono::steady_clock::now();
    while (!glfwWindowShouldClose(window)) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        glfwPollEvents();
        next += period;
        std::this_thread::sleep_until(next);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
