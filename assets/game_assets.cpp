#include "assets/game_assets.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "assets/art_parts.h"
#include "engine/resources/resources.h"

#ifdef HS_HAVE_GAME_SOUNDS
#include "assets/sounds.h"
#endif

namespace hs::assets {

namespace {

struct SpriteDef {
    std::string path;
    art::Canvas (*paint)();
    Vector4 border{};  ///< nine-slice borders: left, bottom, right, top
    Vector2 pivot{0.5f, 0.5f};
    /// Bands of rows painted side by side when painted ahead; about one per 64,000 pixels of
    /// detailed art, so no one band holds the others up.
    int bands = 1;
};

template <int I>
art::Canvas House() {
    return art::PaintHouse(I);
}
art::Canvas Button() { return art::PaintButton(false); }
art::Canvas ButtonPressed() { return art::PaintButton(true); }
art::Canvas ToggleOff() { return art::PaintToggle(false); }
art::Canvas ToggleOn() { return art::PaintToggle(true); }
art::Canvas LevelLocked() { return art::PaintLevelButton(true); }
art::Canvas LevelOpen() { return art::PaintLevelButton(false); }
template <int Mood, int Frame>
art::Canvas Face() {
    return art::PaintFace(Mood, Frame);
}

constexpr Vector2 kCentre{0.5f, 0.5f};

const std::vector<SpriteDef>& Defs() {
    static const std::vector<SpriteDef> defs = {
        {"Sprite/House/house_0", House<0>, {}, kCentre, 2},
        {"Sprite/House/house_1", House<1>, {}, kCentre, 2},
        {"Sprite/House/house_2", House<2>, {}, kCentre, 2},
        {"Sprite/House/house_3", House<3>, {}, kCentre, 2},
        {"Sprite/House/house_4", House<4>, {}, kCentre, 2},
        {"Sprite/House/house_5", House<5>, {}, kCentre, 2},
        {"Sprite/Crane/gear", art::PaintGear},
        {"Sprite/Crane/arm", art::PaintArm},
        {"Sprite/Crane/rope", art::PaintRope, {}, {0.5f, 1.f}},
        {"Sprite/Crane/hook", art::PaintHook, {}, {0.5f, 1.f}},
        {"Sprite/Scene/sky", art::PaintSky, {}, kCentre, 12},
        {"Sprite/Scene/ground", art::PaintGround, {}, {0.5f, 1.f}, 4},
        {"Sprite/Scene/city", art::PaintCity, {}, {0.5f, 0.f}, 3},
        {"Sprite/Scene/sky_high", art::PaintSkyHigh},
        {"Sprite/Scene/sky_dusk", art::PaintSkyDusk},
        {"Sprite/Scene/sky_night", art::PaintSkyNight, {}, kCentre, 3},
        {"Sprite/Scene/cloud", art::PaintCloudPuff},
        {"Sprite/UI/wind_sock", art::PaintWindSock, {}, {0.f, 0.5f}},
        {"Sprite/UI/wind_pole", art::PaintWindPole, {}, {0.5f, 1.f}},
        {"Sprite/UI/panel", art::PaintPanel, {48, 48, 48, 48}},
        {"Sprite/UI/button", Button, {36, 40, 36, 40}},
        {"Sprite/UI/button_pressed", ButtonPressed, {36, 40, 36, 40}},
        {"Sprite/UI/toggle_off", ToggleOff},
        {"Sprite/UI/toggle_on", ToggleOn},
        {"Sprite/UI/checkmark", art::PaintCheckmark},
        {"Sprite/UI/slider_bg", art::PaintSliderBackground, {14, 13, 14, 13}},
        {"Sprite/UI/slider_fill", art::PaintSliderFill, {14, 13, 14, 13}},
        {"Sprite/UI/slider_handle", art::PaintSliderHandle},
        {"Sprite/UI/level_locked", LevelLocked},
        {"Sprite/UI/level_open", LevelOpen},
        {"Sprite/UI/star", art::PaintStar},
        {"Sprite/UI/level_ring", art::PaintLevelRing},
        {"Sprite/UI/back_arrow", art::PaintBackArrow},
        {"Sprite/UI/pause", art::PaintPause},
        {"Sprite/UI/settings", art::PaintSettings},
        {"Sprite/UI/circle", art::PaintCircle},
        {"Sprite/Face/愤怒_0", Face<0, 0>},
        {"Sprite/Face/愤怒_1", Face<0, 1>},
        {"Sprite/Face/咒骂_0", Face<1, 0>},
        {"Sprite/Face/咒骂_1", Face<1, 1>},
        {"Sprite/Face/幸福_0", Face<2, 0>},
        {"Sprite/Face/幸福_1", Face<2, 1>},
        {"Sprite/Face/满意_0", Face<3, 0>},
        {"Sprite/Face/满意_1", Face<3, 1>},
        {"Sprite/Logo/studio", art::PaintStudioLogo, {}, kCentre, 4},
        {"Sprite/Logo/game", art::PaintGameLogo, {}, kCentre, 4},
        {"Sprite/Logo/engine", art::PaintEngineLogo, {}, kCentre, 4},
        {"Sprite/Map/map", art::PaintMap, {}, kCentre, 24},
        {"Sprite/Map/flag", art::PaintMapFlag, {}, {0.5f, 0.f}},
    };
    return defs;
}

std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// One picture on its way: painted whole when first drawn, or ahead in bands by the workers (and
// by the thread that draws it, when the workers are not done).
struct Picture {
    const SpriteDef* def = nullptr;
    bool ahead = false;  ///< queued for the workers
    int claimed = 0;     ///< bands handed out
    int done = 0;        ///< bands finished
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The painting workers. They take bands of the queued pictures in order and stop when the queue
// is empty; a picture wanted before its turn goes to the front, and the thread that wants it
// paints its bands too. One for the process; it waits for its threads when the program ends.
class Painters {
public:
    static Painters& Get() {
        static Painters painters;
        return painters;
    }

    /// Forgets what was queued (a new registration replaces every picture) and queues `ahead`.
    void Start(const std::vector<std::shared_ptr<Picture>>& ahead) {
        // The threads of an earlier start finish their band and go.
        std::vector<std::thread> old;
        {
            std::lock_guard lock(m_);
            queue_.clear();
            old.swap(threads_);
        }
        for (auto& t : old) t.join();
        if (ahead.empty()) return;
        size_t bands = 0;
        for (auto& p : ahead) bands += size_t(p->def->bands);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A browser build without threads: each picture is painted by the thread that draws it.
        unsigned n = 0;
#else
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
#endif
        n = static_cast<unsigned>(std::min<size_t>(n, bands));
        std::lock_guard lock(m_);
        queue_.assign(ahead.begin(), ahead.end());
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
    }

    /// Returns once `p` is painted: paints it whole if nobody started it, else helps with its
    /// remaining bands and waits for the rest.
    void Finish(Picture& p) {
        if (!p.ahead) {
            // Nobody else ever touches a picture that was not queued.
            art::Canvas c = p.def->paint();
            p.width = c.width();
            p.height = c.height();
            p.pixels = c.ToPixels();
            return;
        }
        std::unique_lock lock(m_);
        // Wanted now: the workers take its bands before any other picture's.
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](auto& q) { return q.get() == &p; });
        if (it != queue_.end() && it != queue_.begin()) {
            auto keep = *it;
            queue_.erase(it);
            queue_.push_front(std::move(keep));
        }
        while (p.claimed < p.def->bands) PaintBand(p, lock);
        cv_.wait(lock, [&] { return p.done == p.def->bands; });
    }

    ~Painters() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
            queue_.clear();
        }
        for (auto& t : threads_) t.join();
    }

private:
    void Work() {
        std::unique_lock lock(m_);
        while (!stop_ && !queue_.empty()) {
            std::shared_ptr<Picture> p = queue_.front();
            PaintBand(*p, lock);
        }
    }

    // Paints the next band of `p` with the lock released; called and returns with it held.
    void PaintBand(Picture& p, std::unique_lock<std::mutex>& lock) {
        const int band = p.claimed++;
        const int bands = p.def->bands;
        if (p.claimed == bands) {
            auto it = std::find_if(queue_.begin(), queue_.end(), [&](auto& q) { return q.get() == &p; });
            if (it != queue_.end()) queue_.erase(it);
        }
        lock.unlock();
        {
            art::RowBand only(band, bands);
            art::Canvas c = p.def->paint();
            lock.lock();
            // The first band to finish sizes the picture; the buffer never moves after that.
            if (p.pixels.empty()) {
                p.width = c.width();
                p.height = c.height();
                p.pixels.resize(size_t(p.width) * size_t(p.height));
            }
            uint32_t* rows = p.pixels.data() + size_t(c.rowBegin()) * size_t(p.width);
            lock.unlock();
            c.ToPixels(rows);  // the bands' rows do not overlap
        }
        lock.lock();
        if (++p.done == bands) cv_.notify_all();
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::shared_ptr<Picture>> queue_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

// What the game loaded that was not painted ahead.
std::vector<std::string>& NotAhead() {
    static std::vector<std::string> paths;
    return paths;
}

// A picture's sprite and texture, made on its first load (main thread: texture ids come from a
// plain counter). The texture's pixels are painted, or waited for, when first drawn.
struct Entry {
    std::shared_ptr<Picture> picture;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Sprite> sprite;

    void Make() {
        if (texture) return;
        const SpriteDef& d = *picture->def;
        if (!picture->ahead) NotAhead().push_back(d.path);
        int w = 0, h = 0;
        {
            auto size = art::RowBand::None();  // the painter only says how big it paints
            art::Canvas c = d.paint();
            w = c.width();
            h = c.height();
        }
        const std::string name = LastSegment(d.path);
        texture = std::make_shared<Texture>(w, h, name, [p = picture](std::vector<uint32_t>& pixels) {
            Painters::Get().Finish(*p);
            pixels = std::move(p->pixels);
            p->pixels = {};
        });
        sprite = Sprite::Create(texture, name, d.border);
        sprite->pivot = d.pivot;
    }
};

#ifdef HS_HAVE_GAME_SOUNDS
// Synthesising the clips (the music loops above all) costs far more than painting the pictures
// and would hold up the first frame: each is made on a worker of its own from the moment the
// assets are registered. A load gives the named clip at once; what first needs its samples (a
// play) waits for them. Without threads (a browser build without them) each is made then.
void RegisterSounds() {
    for (const std::string& path : GameSoundPaths()) {
        std::shared_future<std::shared_ptr<const AudioClip>> made;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        made = std::async(std::launch::deferred, [path]() -> std::shared_ptr<const AudioClip> {
                   return GenerateGameSound(path);
               }).share();
#else
        // Detached: a run that ends before a clip is made (a one-frame run) does not wait for
        // it. The synthesis touches no object that is destroyed at exit.
        std::promise<std::shared_ptr<const AudioClip>> promise;
        made = promise.get_future().share();
        std::thread([path, promise = std::move(promise)]() mutable {
            promise.set_value(GenerateGameSound(path));
        }).detach();
#endif
        auto clip = std::make_shared<AudioClip>(path.substr(path.rfind('/') + 1), std::move(made));
        Resources::RegisterProvider<AudioClip>(path, [clip]() { return clip; });
    }
}
#endif

}  // namespace

const std::vector<std::string>& GameSpritePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p;
        for (const SpriteDef& d : Defs()) p.push_back(d.path);
        return p;
    }();
    return paths;
}

void RegisterGameAssets(const std::vector<std::string>& paintAhead) {
    const auto& defs = Defs();
    std::vector<std::shared_ptr<Picture>> pictures, ahead;
    for (const SpriteDef& d : defs) {
        auto p = std::make_shared<Picture>();
        p->def = &d;
        pictures.push_back(p);
    }
    for (const std::string& path : paintAhead) {
        auto it = std::find_if(pictures.begin(), pictures.end(), [&](auto& p) { return p->def->path == path; });
        if (it == pictures.end())
            throw std::invalid_argument("assets::RegisterGameAssets: no picture is painted as '" + path +
                                        "' (see GameSpritePaths)");
        if (!(*it)->ahead) ahead.push_back(*it);
        (*it)->ahead = true;
    }
    NotAhead().clear();
    Painters::Get().Start(ahead);
    for (auto& p : pictures) {
        auto entry = std::make_shared<Entry>();
        entry->picture = p;
        Resources::RegisterProvider<Texture>(p->def->path, [entry]() -> std::shared_ptr<Texture> {
            entry->Make();
            return entry->texture;
        });
        Resources::RegisterProvider<Sprite>(p->def->path, [entry]() -> std::shared_ptr<Sprite> {
            entry->Make();
            return entry->sprite;
        });
    }
#ifdef HS_HAVE_GAME_SOUNDS
    RegisterSounds();
#endif
}

std::vector<std::string> PicturesLoadedNotAhead() { return NotAhead(); }

}  // namespace hs::assets
