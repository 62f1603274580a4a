// Settling: a dynamic body buried under others and at rest is held in place as a Box2D static
// body, so a tall stack costs the solver only its moving top and cannot creep. The world keeps
// what Box2D drops for such bodies (contacts between two bodies that do not move) as resting
// pairs, so contact events carry on as if the body were still dynamic. Every step the load each
// settled body carries (its own weight and everything resting on it) is checked against the
// span of what holds it up; a load that has moved past that span lets the body go again, and
// physics decides the rest.
#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world_impl.h"

namespace hs {

using detail::BodyRecord;
using detail::RestPair;

namespace {

// A contact normal within about 45 degrees of gravity counts as one body resting on the other.
constexpr float kSupportCos = 0.7f;

BodyRecord* RecordOf(b2Body* b) { return reinterpret_cast<BodyRecord*>(b->GetUserData().pointer); }
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

bool Moves(const b2Body* b) { return b->GetType() == b2_dynamicBody && b->IsEnabled(); }

// The other body of a touching, solid contact of `self`, or null.
b2Body* OtherOf(b2ContactEdge* ce) {
    b2Contact* c = ce->contact;
    if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
        return nullptr;
    return ce->other;
}

// +1: the other body of the contact holds `self` up; -1: `self` holds it up; 0: side by side.
int SupportSide(b2Contact* c, const b2Body* self, b2Vec2 down, b2WorldManifold* wm = nullptr) {
    b2WorldManifold local;
    b2WorldManifold& m = wm ? *wm : local;
    c->GetWorldManifold(&m);
    b2Vec2 n = c->GetFixtureA()->GetBody() == self ? m.normal : -m.normal;  // from self to the other
    const float d = b2Dot(n, down);
    return d > kSupportCos ? 1 : d < -kSupportCos ? -1 : 0;
}

b2Vec2 LevelAxis(b2Vec2 down) { return {-down.y, down.x}; }

}  // namespace

void PhysicsWorld::Impl::AddPair(const RestPair& p) {
    restPairs.push_back(p);
    ++p.upper->restPairCount;
    ++p.lower->restPairCount;
    ++settledVersion;
}

void PhysicsWorld::Impl::RemovePair(size_t i) {
    --restPairs[i].upper->restPairCount;
    --restPairs[i].lower->restPairCount;
    restPairs[i] = restPairs.back();
    restPairs.pop_back();
    ++settledVersion;
}

void PhysicsWorld::Impl::DropSettled(BodyRecord* r) {
    r->settled = false;
    r->supports.clear();
    auto it = std::find(settledOrder.begin(), settledOrder.end(), r);
    if (it != settledOrder.end()) settledOrder.erase(it);
    ++settledVersion;
}

void PhysicsWorld::Impl::UnsettleAll() {
    while (!settledOrder.empty()) Unsettle(settledOrder.front());
}

void PhysicsWorld::Impl::SettleBody(BodyRecord* r) {
    b2Body* b = r->body;
    const b2Vec2 level = LevelAxis(settleDown);
    r->supports.clear();
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
        b2Body* other = OtherOf(ce);
        if (!other) continue;
        b2Contact* c = ce->contact;
        const bool selfIsA = c->GetFixtureA()->GetBody() == b;
        Collider* own = ColliderOf(selfIsA ? c->GetFixtureA() : c->GetFixtureB());
        Collider* theirs = ColliderOf(selfIsA ? c->GetFixtureB() : c->GetFixtureA());
        if (Moves(other)) {
            // Box2D drops the contact with the type change and finds it again in the next step.
            held.push_back({own, theirs, Ref<Collider>(own), Ref<Collider>(theirs), false});
            continue;
        }
        b2WorldManifold wm;
        const int side = SupportSide(c, b, settleDown, &wm);
        BodyRecord* o = RecordOf(other);
        RestPair p;
        p.support = side != 0;
        if (side >= 0) {
            p.upper = r;
            p.lower = o;
            p.cu = own;
            p.cl = theirs;
        } else {
            p.upper = o;
            p.lower = r;
            p.cu = theirs;
            p.cl = own;
        }
        p.ru = Ref(p.cu);
        p.rl = Ref(p.cl);
        AddPair(p);
        if (side > 0) {
            float lo = 1e30f, hi = -1e30f;
            for (int i = 0; i < c->GetManifold()->pointCount; ++i) {
                const float s = b2Dot(wm.points[i], level);
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
            r->supports.push_back({o, lo, hi});
        }
    }
    r->settledWeight = b->GetMass() * b->GetGravityScale();
    r->settledCentre = b2Dot(b->GetWorldCenter(), level);
    holdingEnds = true;
    b->SetType(b2_staticBody);
    holdingEnds = false;
    // New contacts with the bodies on it are then looked for at the start of the next step.
    b->SetTransform(b->GetPosition(), b->GetAngle());
    r->settled = true;
    r->settledPulled = false;
    settledOrder.push_back(r);
    ++settledVersion;
}

void PhysicsWorld::Impl::Unsettle(BodyRecord* r) {
    if (!r || !r->settled) return;
    r->stillSeconds = 0;
    DropSettled(r);
    // Its resting pairs become real contacts again in the next step (or end there); what rested
    // on it has lost its fixed support.
    std::vector<BodyRecord*> above;
    for (size_t i = 0; i < restPairs.size();) {
        RestPair& p = restPairs[i];
        if (p.upper != r && p.lower != r) {
            ++i;
            continue;
        }
        if (p.lower == r && p.support && p.upper->settled) above.push_back(p.upper);
        held.push_back({p.cu, p.cl, p.ru, p.rl, false});
        RemovePair(i);
    }
    ChangeTypeHoldingContacts(r, b2_dynamicBody);
    r->body->SetAwake(true);
    for (BodyRecord* u : above) Unsettle(u);
}

void PhysicsWorld::Impl::UnsettleAround(BodyRecord* r) {
    if (!r->settled && r->restPairCount == 0) return;  // nothing settled rests on it or touches it
    Unsettle(r);
    std::vector<BodyRecord*> touching;
    for (const RestPair& p : restPairs) {
        if (p.upper == r) touching.push_back(p.lower);
        else if (p.lower == r) touching.push_back(p.upper);
    }
    for (BodyRecord* o : touching) Unsettle(o);
}

void PhysicsWorld::Impl::ForgetRest(BodyRecord* r, Collider* c) {
    if (r->restPairCount == 0 && !r->settled) return;
    std::vector<BodyRecord*> loose;
    for (size_t i = 0; i < restPairs.size();) {
        RestPair& p = restPairs[i];
        const bool mine = c ? (p.cu == c || p.cl == c) : (p.upper == r || p.lower == r);
        if (!mine) {
            ++i;
            continue;
        }
        QueueEnd(p.cu, p.cl);
        loose.push_back(p.upper == r ? p.lower : p.upper);
        RemovePair(i);
    }
    if (r->settled && !c) {
        DropSettled(r);  // the body itself goes: nothing of it is left to move again
    }
    Unsettle(r);  // one of its shapes goes: it moves again with the rest
    for (BodyRecord* o : loose) Unsettle(o);
}

void PhysicsWorld::Impl::SettledBecomesStatic(BodyRecord* r) {
    DropSettled(r);
    // Pairs with bodies that are static of their own stop being kept: Box2D has no contact
    // between two static bodies, so they end in the next step as on any change to static.
    for (size_t i = 0; i < restPairs.size();) {
        RestPair& p = restPairs[i];
        BodyRecord* other = p.upper == r ? p.lower : p.lower == r ? p.upper : nullptr;
        if (!other || other->settled) {
            ++i;
            continue;
        }
        held.push_back({p.cu, p.cl, p.ru, p.rl, false});
        RemovePair(i);
    }
}

void PhysicsWorld::Impl::UpdateSettling(float dt) {
    const b2Vec2 g = world.GetGravity();
    const float gl = g.Length();
    if (Physics::settleDepth <= 0 || !(gl > 1e-6f)) {
        UnsettleAll();
        return;
    }
    const b2Vec2 down = (1.0f / gl) * g;
    if (b2Dot(down, settleDown) < 0.99999f) UnsettleAll();  // what rests on what has changed
    settleDown = down;
    const b2Vec2 level = LevelAxis(down);

    // What a moving body weighs on those below it: itself and what rests on it, shared equally
    // between the bodies it rests on. Kilograms and kilogram-metres along the level axis.
    const uint32_t pass = ++loadPass;
    struct Load {
        float weight = 0, moment = 0;
    };
    auto supportsOf = [&](b2Body* b) {
        int n = 0;
        for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
            if (b2Body* o = OtherOf(ce); o && SupportSide(ce->contact, b, down) > 0) ++n;
        return std::max(n, 1);
    };
    auto movingLoad = [&](auto& self, b2Body* b) -> Load {
        BodyRecord* r = RecordOf(b);
        if (r->loadPass == pass) {
            if (r->loadVisiting) return {};  // a loop of bodies each on the next: count once
            return {r->loadWeight, r->loadMoment};
        }
        r->loadPass = pass;
        r->loadVisiting = true;
        float w = b->GetMass() * b->GetGravityScale();
        float m = w * b2Dot(b->GetWorldCenter(), level);
        for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
            b2Body* o = OtherOf(ce);
            if (!o || !Moves(o) || SupportSide(ce->contact, b, down) >= 0) continue;
            Load up = self(self, o);
            const float share = 1.0f / static_cast<float>(supportsOf(o));
            w += up.weight * share;
            m += up.moment * share;
        }
        r->loadVisiting = false;
        r->loadWeight = w;
        r->loadMoment = m;
        return {w, m};
    };

    // Settled bodies, top down: each passes its load to what it rests on. A load outside the
    // span of its support (by more than the solver's slop) lets it go.
    // The loads only change while a body that touches others moves, or when bodies settle or
    // are let go; otherwise the last pass still holds.
    bool loadsMoving = settledVersion != balancedVersion;
    // Newest first: the moving top of a stack was added last, the settled bodies below it first.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        b2Body* b = (*it)->body;
        if (loadsMoving) break;
        if (!Moves(b) || !b->IsAwake()) continue;
        for (b2ContactEdge* ce = b->GetContactList(); ce && !loadsMoving; ce = ce->next)
            loadsMoving = OtherOf(ce) != nullptr;
    }
    std::vector<BodyRecord*> tipping;
    if (!settledOrder.empty() && loadsMoving) {
        for (BodyRecord* r : settledOrder) r->loadWeight = r->loadMoment = 0;
        for (auto it = settledOrder.rbegin(); it != settledOrder.rend(); ++it) {
            BodyRecord* r = *it;
            float w = r->loadWeight + r->settledWeight;
            float m = r->loadMoment + r->settledWeight * r->settledCentre;
            for (b2ContactEdge* ce = r->body->GetContactList(); ce; ce = ce->next) {
                b2Body* o = OtherOf(ce);
                if (!o || !Moves(o) || SupportSide(ce->contact, r->body, down) >= 0) continue;
                Load up = movingLoad(movingLoad, o);
                const float share = 1.0f / static_cast<float>(supportsOf(o));
                w += up.weight * share;
                m += up.moment * share;
            }
            if (r->supports.empty() || !(w > 0)) continue;
            float lo = 1e30f, hi = -1e30f;
            for (const auto& s : r->supports) {
                lo = std::min(lo, s.lo);
                hi = std::max(hi, s.hi);
            }
            const float x = m / w;
            if (x < lo - b2_linearSlop || x > hi + b2_linearSlop) tipping.push_back(r);
            const float share = 1.0f / static_cast<float>(r->supports.size());
            for (const auto& s : r->supports) {
                if (!s.lower->settled) continue;
                s.lower->loadWeight += w * share;
                s.lower->loadMoment += m * share;
            }
        }
        for (BodyRecord* r : tipping) Unsettle(r);
    }
    balancedVersion = settledVersion;

    // Still bodies, buried at least settleDepth deep, resting only on bodies that do not move,
    // with their load well inside what holds them up, settle.
    const float speed = Physics::settleSpeed;
    const float turn = Physics::settleTurn * b2_pi / 180.0f;
    std::vector<BodyRecord*> settling;
    for (auto& up : records) {
        BodyRecord* r = up.get();
        b2Body* b = r->body;
        if (!r->rigidbody || r->settled || !Moves(b)) continue;
        const bool still =
            !b->IsAwake() || (b->GetLinearVelocity().Length() < speed && std::fabs(b->GetAngularVelocity()) < turn);
        r->stillSeconds = still ? r->stillSeconds + dt : 0;
        if (r->stillSeconds < Physics::settleSeconds || r->moving || !b->IsSleepingAllowed() ||
            !(b->GetGravityScale() > 0))
            continue;
        bool ok = true;
        float lo = 1e30f, hi = -1e30f;
        for (b2ContactEdge* ce = b->GetContactList(); ce && ok; ce = ce->next) {
            b2Body* o = OtherOf(ce);
            if (!o) continue;
            if (o->GetType() == b2_kinematicBody) {
                ok = false;
                break;
            }
            b2WorldManifold wm;
            if (SupportSide(ce->contact, b, down, &wm) <= 0) continue;
            if (Moves(o)) {
                ok = false;
                break;
            }
            for (int i = 0; i < ce->contact->GetManifold()->pointCount; ++i) {
                const float s = b2Dot(wm.points[i], level);
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
        }
        if (!ok || lo > hi) continue;
        // Buried: a chain of at least settleDepth bodies rests on it.
        auto depthAbove = [&](auto& self, b2Body* x, int need) -> int {
            int best = 0;
            for (b2ContactEdge* ce = x->GetContactList(); ce && best < need; ce = ce->next) {
                b2Body* o = OtherOf(ce);
                if (!o || !Moves(o) || SupportSide(ce->contact, x, down) >= 0) continue;
                best = std::max(best, 1 + self(self, o, need - 1));
            }
            return best;
        };
        if (depthAbove(depthAbove, b, Physics::settleDepth) < Physics::settleDepth) continue;
        const Load load = movingLoad(movingLoad, b);
        const float x = load.moment / load.weight;
        const float margin = 2 * b2_linearSlop;  // settles well inside what would let it go
        if (!(x > lo + margin && x < hi - margin)) continue;
        settling.push_back(r);
    }
    for (BodyRecord* r : settling) SettleBody(r);
}

}  // namespace hs
