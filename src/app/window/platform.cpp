#include "app/window/platform.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace app {

namespace {

// In window units; on a high-DPI display the drawable can have more pixels than this.
constexpr int kStartWidth = 1280;
constexpr int kStartHeight = 720;
// Texts are drawn from one large atlas and scaled down, so that they stay sharp at any size.
constexpr float kFontPixels = 48;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// In the sanitized build: Mesa unloads its GL driver when the window closes, and what the driver still holds
// then reads as a leak of no library at all, which no suppression can name. Kept loaded until the process
// ends, the driver's memory stays its own.
void KeepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void*) {
            if (library->dlpi_name && std::strstr(library->dlpi_name, "/dri/")) {
                dlopen(library->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

std::unique_ptr<Platform> Platform::Open(std::ostream& errors, std::string& unavailable) {
    // SDL would otherwise fall back to a console or off-screen driver and open a window nobody sees.
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        unavailable = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        unavailable = std::string("no window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("Hideout", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth, kStartHeight,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        unavailable = std::string("no window (") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        unavailable = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    KeepGlDriverLoaded();
    SDL_GL_SetSwapInterval(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout comes from the scene, not from a file beside the game
    if (std::filesystem::exists(kFontFile)) {
        io.Fonts->AddFontFromFileTTF(kFontFile, kFontPixels);
    } else {
        errors << "hideout: font " << kFontFile << " not found; texts use ImGui's own font\n";
    }
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    return std::unique_ptr<Platform>(new Platform(window, context));
}

// The ImGui backends go first, since they free GL objects and need the context still alive.
Platform::~Platform() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Asks for drawable pixels rather than window size, as glViewport counts in pixels.
int Platform::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Platform::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// A hidden window or an empty drawable counts too, so a false answer means both sides are above
// zero and an aspect ratio can be computed.
bool Platform::minimised() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 || width() <= 0 ||
           height() <= 0;
}

// ImGui sees each event passed in, even those the game will use. Its capture flags are refreshed
// by NewFrame, so the answer reflects the UI as of the latest frame. Window and controller events
// return false.
bool Platform::TakeEvent(const SDL_Event& event) const {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEWHEEL || event.type == SDL_MOUSEMOTION;
    const bool keyboard = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keyboard && io.WantCaptureKeyboard);
}

// The backends go first: the SDL one supplies the display size and frame time that ImGui::NewFrame
// reads.
void Platform::BeginFrame() const {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

// Render has to come before GetDrawData, as it finishes the draw lists. The work ends with the GL
// draw calls; the buffers are not swapped here.
void Platform::EndFrame() const {
    ImGui::Render();
    glViewport(0, 0, width(), height());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace app
