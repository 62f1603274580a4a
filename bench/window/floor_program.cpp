// The floor for the game's cost in a window: the least an SDL2 program can do to show a picture a
// frame. It opens a window the way the game does (resizable, an accelerated renderer with vertical
// sync, software if none), and each frame copies one opaque full-window picture and presents it,
// paced to the same rate as the game (vsync, then a timer for drivers whose present does not wait).
//   floor_program [--window WxH] [--frames N] [--fps N]
// It prints "floor frames=N wall_s=S cpu_percent=P renderer=NAME" and exits non-zero when no
// frame was presented.
#include <SDL.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
        1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

}  // namespace

int main(int argc, char** argv) {
    int w = 450, h = 800, frames = 1200, fps = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--window")) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--fps")) fps = std::atoi(argv[i + 1]);
    }
    if (w <= 0 || h <= 0 || frames <= 0 || fps <= 0) {
        std::fprintf(stderr, "floor_program: --window WxH, --frames N and --fps N take positive numbers\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_program: no display (%s); run it under xvfb-run -a\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "floor_program: no window or renderer (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int ow = w, oh = h;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);

    // An opaque picture the size of the window: a gradient, so nothing can be skipped as blank.
    std::vector<Uint32> pixels(static_cast<size_t>(ow) * static_cast<size_t>(oh));
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(ow) + static_cast<size_t>(x)] = 0xFF000000u |
                static_cast<Uint32>((x * 255) / ow) << 16 | static_cast<Uint32>((y * 255) / oh) << 8 | 0x80u;
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, ow, oh);
    if (!picture || SDL_UpdateTexture(picture, nullptr, pixels.data(), ow * 4) != 0) {
        std::fprintf(stderr, "floor_program: cannot make the picture (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);

    using Clock = std::chrono::steady_clock;
    const double period = 1.0 / fps;
    const auto start = Clock::now();
    const double cpu0 = CpuSeconds();
    double next = 0;
    int shown = 0;
    for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) f = frames;
        }
        if (SDL_RenderCopy(renderer, picture, nullptr, nullptr) == 0) ++shown;
        SDL_RenderPresent(renderer);
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        if (next <= 0 || now - next > period) next = now;
        next += period;
        if (next - now > 0.001) SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpu0;
    std::printf("floor frames=%d wall_s=%.2f cpu_percent=%.1f renderer=%s size=%dx%d\n", shown, wall,
                100.0 * cpu / wall, info.name ? info.name : "?", ow, oh);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return shown > 0 ? 0 : 1;
}
