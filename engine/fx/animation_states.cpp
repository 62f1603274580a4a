/*
 * Plays named states made of keyed tracks on an object and those below it. Advance moves a
 * normalized time, 1 being the end of a pass, and hands over to the next state; Play and
 * SetNormalizedTime set the time directly. Each then calls Sample, which writes the pose. Bind
 * finds a track's target and records its current values as rest. Scale, offset, rotation and alpha
 * build on rest, colour and sprite replace it, and whatever a state stops driving returns to it.
 */
#include "engine/fx/animation_states.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace hs {

namespace {

constexpr uint8_t Bit(AnimatedProperty p) { return static_cast<uint8_t>(1u << static_cast<unsigned>(p)); }
// Sizes Pose::value, which is indexed by property, so it must exceed the highest AnimatedProperty
// value.
constexpr int kProperties = 5;

Vector4 Mix(const Vector4& a, const Vector4& b, float t) {
    return {math::Mix(a.x, b.x, t), math::Mix(a.y, b.y, t), math::Mix(a.z, b.z, t), math::Mix(a.w, b.w, t)};
}

// Needs keys in time order, which AddState ensures. The end values hold outside the keyed range.
// The left key's ease shapes each stretch: with keys at 0.2 and 0.6, t = 0.3 gives u = 0.25. Two
// later keys at one time make a jump, as the next stretch starts from the second.
Vector4 ValueAt(const std::vector<TrackKey>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const TrackKey& a = keys[i];
        const TrackKey& b = keys[i + 1];
        if (t < b.time) {
            const float span = b.time - a.time;
            const float u = span > 0 ? (t - a.time) / span : 1.f;
            return Mix(a.value, b.value, Evaluate(a.ease, u));
        }
    }
    return keys.back().value;
}

// Picks the latest frame begun by t, or the first if none has. The pointer leads into `frames` and
// must not outlive them.
const std::shared_ptr<Sprite>* FrameAt(const std::vector<FrameKey>& frames, float t) {
    if (frames.empty()) return nullptr;
    const FrameKey* shown = &frames.front();
    for (const FrameKey& f : frames)
        if (f.time <= t) shown = &f;
    return &shown->sprite;
}

std::string NameList(const std::vector<AnimationStateDef>& states) {
    std::string s;
    for (const auto& st : states) s += (s.empty() ? "" : ", ") + ("'" + st.name + "'");
    return s.empty() ? "none" : s;
}

}  // namespace

FrameTrack FrameTrack::Even(std::vector<std::shared_ptr<Sprite>> sprites, std::string target) {
    FrameTrack t;
    t.target = std::move(target);
    // Four sprites start at 0, 0.25, 0.5 and 0.75, so the last also gets a full quarter.
    const size_t n = sprites.size();
    for (size_t i = 0; i < n; ++i)
        t.frames.push_back({static_cast<float>(i) / static_cast<float>(n), std::move(sprites[i])});
    return t;
}

int AnimationStateMachine::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationStateDef* AnimationStateMachine::Current() const {
    return current_ >= 0 && current_ < static_cast<int>(states_.size()) ? &states_[current_] : nullptr;
}

const std::string& AnimationStateMachine::current() const {
    static const std::string none;
    const AnimationStateDef* s = Current();
    return s ? s->name : none;
}

void AnimationStateMachine::AddState(AnimationStateDef state) {
    // Keys given out of order still play in time order.
    for (PropertyTrack& t : state.tracks)
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const TrackKey& a, const TrackKey& b) { return a.time < b.time; });
    for (FrameTrack& f : state.frames)
        std::stable_sort(f.frames.begin(), f.frames.end(),
                         [](const FrameKey& a, const FrameKey& b) { return a.time < b.time; });
    // Replacing in place keeps the indices, so current_ stays right and time_ runs on.
    if (int i = IndexOf(state.name); i >= 0) {
        Log::Warning("AnimationStateMachine: a second state named '" + state.name + "' replaces the first", this);
        states_[i] = std::move(state);
    } else {
        states_.push_back(std::move(state));
    }
    // The first state becomes current without a Sample, so adding states writes nothing to the
    // objects.
    if (current_ < 0) {
        current_ = 0;
        time_ = 0;
    }
}

bool AnimationStateMachine::HasState(const std::string& name) const { return IndexOf(name) >= 0; }

std::vector<std::string> AnimationStateMachine::StateNames() const {
    std::vector<std::string> names;
    for (const auto& s : states_) names.push_back(s.name);
    return names;
}

double AnimationStateMachine::Clamp(const AnimationStateDef& s, double t) const {
    // NaN and minus infinity become 0, plus infinity 1. A loop's time keeps its whole passes;
    // Sample takes the fraction.
    if (!std::isfinite(t)) t = t > 0 ? 1 : 0;
    return s.loop ? t : std::clamp(t, 0.0, 1.0);
}

// Playing the current state again restarts it at the given time. An unknown name changes nothing.
bool AnimationStateMachine::Play(const std::string& name, float normalizedTime) {
    const int i = IndexOf(name);
    if (i < 0) {
        Log::Warning("AnimationStateMachine: no state named '" + name + "' to play (states: " + NameList(states_) +
                         "); the current one goes on",
                     this);
        return false;
    }
    current_ = i;
    time_ = Clamp(states_[i], normalizedTime);
    Sample();
    return true;
}

void AnimationStateMachine::SetNormalizedTime(double normalizedTime) {
    const AnimationStateDef* s = Current();
    if (!s) return;
    time_ = Clamp(*s, normalizedTime);
    Sample();
}

// The end is 1 when playing forwards and 0 backwards; a loop or a speed of 0 never finishes.
bool AnimationStateMachine::finished() const {
    const AnimationStateDef* s = Current();
    if (!s || s->loop) return false;
    return (speed > 0 && time_ >= 1) || (speed < 0 && time_ <= 0);
}

void AnimationStateMachine::Advance(float seconds) {
    // The form !(seconds > 0) refuses NaN too.
    if (!Current() || !(seconds > 0) || speed == 0 || !std::isfinite(speed)) return;
    double left = seconds;
    // A chain of handovers within one frame; bounded so that still states naming each other as
    // next cannot spin.
    for (size_t hops = 0; hops <= states_.size(); ++hops) {
        const AnimationStateDef& s = states_[current_];
        const double before = time_;
        double used = left;
        if (s.duration > 0) {
            time_ += left * speed / s.duration;
        } else if (!s.loop) {
            time_ = speed > 0 ? 1 : 0;  // a still pose reaches its end at once, using no time
            used = 0;
        }
        if (s.loop) break;
        if (time_ < 0) time_ = 0;
        // Backward play stops at 0 and never hands over.
        if (time_ < 1 || speed < 0) break;
        // Seconds used to reach the end; the rest goes to the next state. From 0.8 in a 0.5 s
        // state at speed 2 that is 0.2 * 0.5 / 2 = 0.05 s, so a 0.1 s frame passes on 0.05 s.
        if (s.duration > 0) used = (1 - before) * s.duration / speed;
        time_ = 1;
        // Only the step that reaches the end hands over; a state already at 1, perhaps set there
        // by SetNormalizedTime, holds.
        if (before >= 1 || s.next.empty()) break;
        const int next = IndexOf(s.next);
        if (next < 0) {
            Log::Warning("AnimationStateMachine: state '" + s.name + "' ends in '" + s.next +
                             "', which is not one of its states (" + NameList(states_) + "); it holds its end",
                         this);
            break;
        }
        current_ = next;
        time_ = 0;
        left = std::max(0.0, left - used);
    }
    // Runs for a held end too, so outside changes to driven properties are overwritten.
    Sample();
}

// Returns an index into bindings_, or -1 if the path leads nowhere. A binding whose object is gone
// is looked up again in its old slot, so other indices stay put.
int AnimationStateMachine::Bind(const std::string& path) {
    int i = 0;
    while (i < static_cast<int>(bindings_.size()) && bindings_[i].path != path) ++i;
    if (i < static_cast<int>(bindings_.size()) && bindings_[i].object) return i;
    SceneObject* go = nullptr;
    if (path.empty()) {
        go = sceneObject();
    } else if (Transform* t = transform()->Find(path)) {
        go = t->sceneObject();
    }
    if (i == static_cast<int>(bindings_.size())) {
        bindings_.push_back({});
        bindings_.back().path = path;
    }
    Binding& b = bindings_[i];
    if (!go) {
        // Warns once until the object is found; later samples keep looking for it.
        if (!b.missing)
            Log::Warning("AnimationStateMachine: no object '" + path + "' below '" + sceneObject()->name() +
                             "' for its tracks; they are skipped",
                         this);
        b.missing = true;
        return -1;
    }
    b.missing = false;
    b.object = Ref(go);
    b.graphic = Ref(go->Get<Graphic>());
    b.image = Ref(go->Get<Image>());
    b.group = Ref(go->Get<UiGroup>());
    b.driven = 0;
    Capture(b);
    return i;
}

void AnimationStateMachine::Capture(Binding& b) {
    SceneObject* go = b.object.get();
    if (!go) return;
    Transform* t = go->transform();
    b.position = t->localPosition();
    b.rotation = t->localRotation();
    b.scale = t->localScale();
    if (Graphic* g = b.graphic.get()) b.color = g->color;
    // Without a group, alpha is the colour's own, so the colour is read first.
    if (UiGroup* grp = b.group.get()) b.alpha = grp->alpha;
    else b.alpha = b.color.a;
    if (Image* img = b.image.get()) b.sprite = img->sprite;
}

// Takes what the objects show now as rest, driven values included. With rest x 5 and offset 10, a
// call mid-state records 15, and the next Sample moves the object to 25.
void AnimationStateMachine::CaptureRest() {
    for (Binding& b : bindings_) Capture(b);
}

void AnimationStateMachine::Restore(Binding& b, uint8_t bits) {
    SceneObject* go = b.object.get();
    if (!go || bits == 0) return;
    Transform* t = go->transform();
    if (bits & Bit(AnimatedProperty::Scale)) t->set_localScale(b.scale);
    if (bits & Bit(AnimatedProperty::Offset)) t->set_localPosition(b.position);
    if (bits & Bit(AnimatedProperty::Rotation)) t->set_localRotation(b.rotation);
    // Both go back together, because without a group the alpha track writes into the colour. If
    // one is still driven, Sample writes it again afterwards.
    if (bits & (Bit(AnimatedProperty::Color) | Bit(AnimatedProperty::Alpha))) {
        if (Graphic* g = b.graphic.get()) g->color = b.color;
        if (UiGroup* grp = b.group.get()) grp->alpha = b.alpha;
    }
    if (bits & kSpriteBit)
        if (Image* img = b.image.get()) img->sprite = b.sprite;
}

void AnimationStateMachine::Sample() {
    const AnimationStateDef* s = Current();
    if (!s) return;
    // In a loop 2.25 becomes 0.25, and -0.25, reached backwards, becomes 0.75.
    const float t = static_cast<float>(s->loop ? time_ - std::floor(time_) : std::clamp(time_, 0.0, 1.0));

    // What this state drives on each object, evaluated first, then written once per object.
    struct Pose {
        int binding = -1;
        uint8_t bits = 0;
        Vector4 value[kProperties];
        const std::shared_ptr<Sprite>* sprite = nullptr;
    };
    std::vector<Pose> poses;
    // Merges all tracks of one path into one pose. The pointer holds only until the next call,
    // which may grow `poses`.
    auto poseFor = [&](const std::string& path) -> Pose* {
        const int b = Bind(path);
        if (b < 0) return nullptr;
        for (Pose& p : poses)
            if (p.binding == b) return &p;
        poses.push_back({});
        poses.back().binding = b;
        return &poses.back();
    };
    for (const PropertyTrack& tr : s->tracks) {
        if (tr.keys.empty()) continue;
        if (Pose* p = poseFor(tr.target)) {
            p->bits |= Bit(tr.property);
            p->value[static_cast<int>(tr.property)] = ValueAt(tr.keys, t);
        }
    }
    for (const FrameTrack& fr : s->frames) {
        if (fr.frames.empty()) continue;
        if (Pose* p = poseFor(fr.target)) {
            p->bits |= kSpriteBit;
            p->sprite = FrameAt(fr.frames, t);
        }
    }

    // Whatever the last state drove and this one does not goes back to rest.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        // Stays 0 for a binding this state does not use, so all that was driven on it is restored.
        uint8_t now = 0;
        for (const Pose& p : poses)
            if (p.binding == static_cast<int>(i)) now = p.bits;
        // If offset and scale were driven and now only scale is, just the offset bit is left. This
        // must precede the writes below, since Restore may reset a colour or alpha still driven.
        Restore(b, b.driven & static_cast<uint8_t>(~now));
        b.driven = now;
    }

    for (const Pose& p : poses) {
        Binding& b = bindings_[p.binding];
        Transform* tf = b.object->transform();
        auto has = [&](AnimatedProperty prop) { return (p.bits & Bit(prop)) != 0; };
        auto val = [&](AnimatedProperty prop) { return p.value[static_cast<int>(prop)]; };
        if (has(AnimatedProperty::Scale)) {
            const Vector4 v = val(AnimatedProperty::Scale);
            tf->set_localScale({b.scale.x * v.x, b.scale.y * v.y, b.scale.z});
        }
        if (has(AnimatedProperty::Offset)) {
            const Vector4 v = val(AnimatedProperty::Offset);
            tf->set_localPosition(b.position + Vector3{v.x, v.y, 0});
        }
        // Rest goes on the left, so the turn is about the object's own z axis at rest.
        if (has(AnimatedProperty::Rotation))
            tf->set_localRotation(b.rotation * Quaternion::FromEuler(0, 0, val(AnimatedProperty::Rotation).x));
        if (has(AnimatedProperty::Color) || has(AnimatedProperty::Alpha)) {
            Color c = b.color;
            if (has(AnimatedProperty::Color)) {
                const Vector4 v = val(AnimatedProperty::Color);
                c = {v.x, v.y, v.z, v.w};
            }
            // Rest alpha 0.8 with a track value of 0.5 gives 0.4. A group takes it and leaves the
            // colour's alpha alone; otherwise it scales the colour chosen above.
            if (has(AnimatedProperty::Alpha)) {
                const float a = val(AnimatedProperty::Alpha).x;
                if (UiGroup* grp = b.group.get()) grp->alpha = b.alpha * a;
                else c.a *= a;
            }
            if (Graphic* g = b.graphic.get()) g->color = c;
        }
        if (p.sprite)
            if (Image* img = b.image.get()) img->sprite = *p.sprite;
    }
}

// With game time paused delta is 0 and Advance returns at once; unscaledTime keeps the states
// playing.
void AnimationStateMachine::OnFrame() { Advance(unscaledTime ? Time::realDelta : Time::delta); }

}  // namespace hs
