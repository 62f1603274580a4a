#include "engine/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/physics/internal/world_impl.h"

namespace hs {

using detail::BodyRecord;
using detail::ChainKey;
using detail::FixtureSlot;

namespace {

// Box2D cannot mass or collide a zero-area polygon (a collider on an object scaled to 0, say);
// such a box keeps a sliver of size instead.
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;

float ZAngle(const Quaternion& q) {
    Vector3 r = q * Vector3::right();
    return std::atan2(r.y, r.x);
}

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
BodyRecord* RecordOf(b2Body* b) { return reinterpret_cast<BodyRecord*>(b->GetUserData().pointer); }

void BuildShape(Collider* c, const BodyRecord* r, b2PolygonShape& out) {
    auto* box = ComponentCast<BoxCollider>(c);
    Vector2 size = box ? box->size() : Vector2{1, 1};
    Vector2 off = c->offset();
    Transform* ct = c->transform();
    if (ct == r->transform) {
        Vector3 s = ct->worldScale();
        float hx = std::max(std::fabs(size.x * s.x) * 0.5f, kMinHalfExtent);
        float hy = std::max(std::fabs(size.y * s.y) * 0.5f, kMinHalfExtent);
        out.SetAsBox(hx, hy, b2Vec2(off.x * s.x, off.y * s.y), 0);
        return;
    }
    // A collider on a child object: place its box in the body's frame.
    Vector3 bp = r->transform->position();
    float ba = ZAngle(r->transform->rotation());
    float cs = std::cos(-ba), sn = std::sin(-ba);
    auto toBody = [&](Vector2 local) {
        Vector3 w = ct->LocalToWorld(Vector3(local));
        float dx = w.x - bp.x, dy = w.y - bp.y;
        return b2Vec2(cs * dx - sn * dy, sn * dx + cs * dy);
    };
    Vector2 h = size * 0.5f;
    b2Vec2 p00 = toBody({off.x - h.x, off.y - h.y});
    b2Vec2 p10 = toBody({off.x + h.x, off.y - h.y});
    b2Vec2 p01 = toBody({off.x - h.x, off.y + h.y});
    b2Vec2 centre = toBody(off);
    b2Vec2 u = 0.5f * (p10 - p00), v = 0.5f * (p01 - p00);
    float angle = u.Length() > 0 ? std::atan2(u.y, u.x) : 0.f;
    out.SetAsBox(std::max(u.Length(), kMinHalfExtent), std::max(v.Length(), kMinHalfExtent), centre, angle);
}

b2BodyType ToB2(BodyKind t) {
    switch (t) {
        case BodyKind::Kinematic: return b2_kinematicBody;
        case BodyKind::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

FixtureSlot* FindSlot(BodyRecord* r, Collider* c) {
    for (auto& s : r->fixtures)
        if (s.collider == c) return &s;
    return nullptr;
}

template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

}  // namespace

namespace detail {

ChainKey KeyOf(const Transform* t, const Transform* stop) {
    ChainKey k;
    k.sum = 0;
    k.parent = t->parent();
    if (!stop) {
        k.sum = t->worldStamp();  // grows with any change of pose along the whole chain
        return k;
    }
    for (const Transform* p = t; p && p != stop; p = p->parent()) k.sum += p->version();
    return k;
}

void ContactQueue::BeginContact(b2Contact* c) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider* ca = ColliderOf(fa);
    Collider* cb = ColliderOf(fb);
    for (auto& h : w_.held) {
        if (h.renewed) continue;
        bool same = (h.a == ca && h.b == cb) || (h.a == cb && h.b == ca);
        if (same && h.ra.get() == h.a && h.rb.get() == h.b) {
            h.renewed = true;
            return;
        }
    }
    QueuedContact e;
    e.begin = true;
    e.a = Ref(ca);
    e.b = Ref(cb);
    e.ra = Ref(RecordOf(fa->GetBody())->rigidbody);
    e.rb = Ref(RecordOf(fb->GetBody())->rigidbody);
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    for (int i = 0; i < n; ++i) e.points.push_back({FromB2(wm.points[i]), FromB2(wm.normal), wm.separations[i]});
    e.va = FromB2(fa->GetBody()->GetLinearVelocity());
    e.vb = FromB2(fb->GetBody()->GetLinearVelocity());
    w_.events.push_back(std::move(e));
}

void ContactQueue::EndContact(b2Contact* c) {
    if (w_.holdingEnds) return;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    QueuedContact e;
    e.begin = false;
    e.a = Ref(ColliderOf(fa));
    e.b = Ref(ColliderOf(fb));
    e.ra = Ref(RecordOf(fa->GetBody())->rigidbody);
    e.rb = Ref(RecordOf(fb->GetBody())->rigidbody);
    w_.events.push_back(std::move(e));
}

}  // namespace detail

// ---- Impl: structure ----

PhysicsWorld::Impl::Impl() : world(ToB2(Physics::gravity)), listener(*this) {
    world.SetContactListener(&listener);
    // Forces added in a frame apply to every sub-step; they are cleared once per fixed step.
    world.SetAutoClearForces(false);
}

PhysicsWorld::Impl::~Impl() {
    for (RigidBody* rb : rigidbodies) {
        rb->record_ = nullptr;
        rb->world_ = nullptr;
    }
    for (Collider* c : colliders) {
        c->attached_ = nullptr;
        c->world_ = nullptr;
        c->pending_ = false;
    }
    world.SetContactListener(nullptr);
}

BodyRecord* PhysicsWorld::Impl::CreateRecord(Transform* t, b2BodyType type) {
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord* r = rec.get();
    r->transform = t;
    r->key = detail::KeyOf(t);
    r->scale = t->worldScale();
    Vector3 p = t->position();
    b2BodyDef def;
    def.type = type;
    def.position.Set(p.x, p.y);
    def.angle = ZAngle(t->rotation());
    def.userData.pointer = reinterpret_cast<uintptr_t>(r);
    r->body = world.CreateBody(&def);
    r->syncedPosition = def.position;
    r->syncedAngle = def.angle;
    r->index = records.size();
    records.push_back(std::move(rec));
    return r;
}

// Box2D does not wake what rests on a body that is teleported or reshaped; code that moves the
// floor away expects the boxes on it to fall, settled ones included.
void PhysicsWorld::Impl::WakeAround(BodyRecord* r) {
    UnsettleAround(r);
    b2Body* b = r->body;
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

void PhysicsWorld::Impl::DestroyRecord(BodyRecord* r) {
    ForgetRest(r);
    if (r->moving) movers.erase(std::remove(movers.begin(), movers.end(), r), movers.end());
    world.DestroyBody(r->body);
    size_t i = r->index;
    if (i + 1 != records.size()) {
        std::swap(records[i], records.back());
        records[i]->index = i;
    }
    records.pop_back();
}

void PhysicsWorld::Impl::AddRigidbody(RigidBody* rb) {
    rigidbodies.push_back(rb);
    BodyRecord* r = CreateRecord(rb->transform(), ToB2(rb->bodyType_));
    r->rigidbody = rb;
    rb->record_ = r;
    rb->ApplyAll();
    ApplyMass(r);
    // Colliders below that were static (or on a farther body) now belong here.
    for (Collider* c : rb->sceneObject()->FindAllInChildren<Collider>()) {
        if (c->world_ != rb->world_) continue;
        bool nearerBody = false;  // a body between the collider and this one keeps it
        for (SceneObject* g = c->sceneObject(); g && g != rb->sceneObject() && !nearerBody; g = g->parent())
            if (auto* other = g->Get<RigidBody>(); other && other->record_) nearerBody = true;
        if (nearerBody) continue;
        if (c->attached_) Detach(c);
        MarkPending(c);
    }
}

void PhysicsWorld::Impl::RemoveRigidbody(RigidBody* rb) {
    EraseValue(rigidbodies, rb);
    BodyRecord* r = rb->record_;
    if (!r) return;
    rb->velocity_ = FromB2(r->body->GetLinearVelocity());
    rb->angularVelocity_ = r->body->GetAngularVelocity() * math::kRadToDeg;
    ForgetRest(r);
    auto slots = r->fixtures;
    for (auto& s : slots) {
        r->body->DestroyFixture(s.fixture);
        s.collider->attached_ = nullptr;
        MarkPending(s.collider);
    }
    r->fixtures.clear();
    rb->record_ = nullptr;
    DestroyRecord(r);
}

void PhysicsWorld::Impl::AddCollider(Collider* c) {
    colliders.push_back(c);
    MarkPending(c);
}

void PhysicsWorld::Impl::RemoveCollider(Collider* c) {
    EraseValue(colliders, c);
    c->pending_ = false;
    if (c->attached_) Detach(c);
}

void PhysicsWorld::Impl::MarkPending(Collider* c) {
    if (c->pending_) return;
    c->pending_ = true;
    pending.emplace_back(c);
}

void PhysicsWorld::Impl::ResolvePending() {
    if (pending.empty()) return;
    auto list = std::move(pending);
    pending.clear();
    for (auto& ref : list) {
        Collider* c = ref.get();
        if (!c || !c->pending_ || c->attached_) continue;
        c->pending_ = false;
        BodyRecord* target = nullptr;
        for (SceneObject* g = c->sceneObject(); g && !target; g = g->parent())
            if (auto* rb = g->Get<RigidBody>(); rb && rb->record_ && rb->world_ == c->world_) target = rb->record_;
        if (!target) {
            target = CreateRecord(c->transform(), b2_staticBody);
            target->staticOwner = c;
        }
        Attach(c, target);
    }
}

void PhysicsWorld::Impl::Attach(Collider* c, BodyRecord* r) {
    b2PolygonShape shape;
    BuildShape(c, r, shape);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = c->material_.friction;
    fd.restitution = c->material_.bounciness;
    fd.density = 1;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    UnsettleAround(r);  // a new shape on a settled body: it and what rests on it move again
    FixtureSlot s;
    s.collider = c;
    s.fixture = r->body->CreateFixture(&fd);
    s.child = c->transform() != r->transform;
    if (s.child) {
        s.relKey = detail::KeyOf(c->transform(), r->transform);
        ++r->childFixtures;
    }
    r->fixtures.push_back(s);
    c->attached_ = r;
    ApplyMass(r);
}

void PhysicsWorld::Impl::Detach(Collider* c) {
    BodyRecord* r = c->attached_;
    c->attached_ = nullptr;
    if (!r) return;
    ForgetRest(r, c);
    for (size_t i = 0; i < r->fixtures.size(); ++i) {
        if (r->fixtures[i].collider != c) continue;
        if (r->fixtures[i].child) --r->childFixtures;
        r->body->DestroyFixture(r->fixtures[i].fixture);
        r->fixtures.erase(r->fixtures.begin() + static_cast<long>(i));
        break;
    }
    if (r->staticOwner == c) DestroyRecord(r);
    else ApplyMass(r);
}

void PhysicsWorld::Impl::ReshapeFixture(BodyRecord* r, FixtureSlot& s) {
    BuildShape(s.collider, r, *static_cast<b2PolygonShape*>(s.fixture->GetShape()));
    // Re-synchronising the body refreshes the broad-phase boxes of the changed shape.
    r->body->SetTransform(r->body->GetPosition(), r->body->GetAngle());
    WakeAround(r);
    ApplyMass(r);
}

void PhysicsWorld::Impl::UpdateMaterial(Collider* c) {
    BodyRecord* r = c->attached_;
    if (!r) return;
    FixtureSlot* s = FindSlot(r, c);
    if (!s) return;
    s->fixture->SetFriction(c->material_.friction);
    s->fixture->SetRestitution(c->material_.bounciness);
    for (b2ContactEdge* ce = r->body->GetContactList(); ce; ce = ce->next) {
        if (ce->contact->GetFixtureA() != s->fixture && ce->contact->GetFixtureB() != s->fixture) continue;
        ce->contact->ResetFriction();
        ce->contact->ResetRestitution();
    }
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord* r) {
    b2Body* b = r->body;
    RigidBody* rb = r->rigidbody;
    if (!rb || b->GetType() != b2_dynamicBody) {
        b->ResetMassData();
        return;
    }
    if (rb->useAutoMass_) {
        for (auto& s : r->fixtures) s.fixture->SetDensity(s.collider->density_);
        b->ResetMassData();
        return;
    }
    float area = 0;
    for (auto& s : r->fixtures) {
        b2MassData md;
        s.fixture->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
    }
    if (area > 0) {
        for (auto& s : r->fixtures) s.fixture->SetDensity(rb->mass_ / area);
        b->ResetMassData();
    } else {
        b->ResetMassData();
        b2MassData md;
        md.mass = rb->mass_;
        md.center.SetZero();
        md.I = 0;
        b->SetMassData(&md);
    }
}

void PhysicsWorld::Impl::SetBodyType(BodyRecord* r, b2BodyType type) {
    b2Body* b = r->body;
    if (r->settled) {
        if (type == b2_staticBody) {
            SettledBecomesStatic(r);
            ApplyMass(r);
            return;
        }
        Unsettle(r);
    }
    if (b->GetType() == type) return;
    // A static body that starts to move takes the fixed support from settled bodies on it.
    if (type != b2_staticBody) UnsettleAround(r);
    ChangeTypeHoldingContacts(r, type);
}

void PhysicsWorld::Impl::ChangeTypeHoldingContacts(BodyRecord* r, b2BodyType type) {
    b2Body* b = r->body;
    // Box2D drops every contact of a body whose type changes and finds them again in the next
    // step. Hold the touching ones so a pair that is still touching sees no end/begin flicker.
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
        b2Contact* c = ce->contact;
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
        Collider* a = ColliderOf(c->GetFixtureA());
        Collider* o = ColliderOf(c->GetFixtureB());
        held.push_back({a, o, Ref<Collider>(a), Ref<Collider>(o), false});
    }
    holdingEnds = true;
    b->SetType(type);
    holdingEnds = false;
    // Re-setting the pose makes Box2D look for the new contacts at the start of the next step
    // (not at its end), so held pairs are renewed within that step.
    b->SetTransform(b->GetPosition(), b->GetAngle());
    ApplyMass(r);
}

void PhysicsWorld::Impl::Teleport(BodyRecord* r, Vector2 p, float radians) {
    Transform* t = r->transform;
    t->set_position({p.x, p.y, t->position().z});
    t->set_rotation(Quaternion::FromEuler(0, 0, radians * math::kRadToDeg));
    r->body->SetTransform(ToB2(p), radians);
    WakeAround(r);
    r->syncedPosition = r->body->GetPosition();
    r->syncedAngle = radians;
    r->key = detail::KeyOf(t);
}

void PhysicsWorld::Impl::QueueEnd(Collider* a, Collider* b) {
    detail::QueuedContact e;
    e.begin = false;
    e.a = Ref(a);
    e.b = Ref(b);
    e.ra = Ref(a->body());
    e.rb = Ref(b->body());
    events.push_back(std::move(e));
}

// ---- Impl: step phases ----

void PhysicsWorld::Impl::Push() {
    ResolvePending();
    for (auto& up : records) {
        BodyRecord* r = up.get();
        // The world stamp moves with every change of pose along the chain, a new parent
        // included, so an unchanged stamp needs no further look.
        if (r->transform->worldStamp() != r->key.sum) {
            r->key = detail::KeyOf(r->transform);
            Vector3 p = r->transform->position();
            float a = ZAngle(r->transform->rotation());
            b2Body* b = r->body;
            b2Vec2 d = b2Vec2(p.x, p.y) - b->GetPosition();
            float da = std::remainder(a - b->GetAngle(), 2.0f * b2_pi);
            // A write that did not move the object (or only re-stated the pulled pose) must not
            // wake a resting body or reset its angle.
            if (d.LengthSquared() > 1e-12f || std::fabs(da) > 1e-6f) {
                b->SetTransform(b2Vec2(p.x, p.y), a);
                WakeAround(r);
                r->syncedPosition = b->GetPosition();
                r->syncedAngle = b->GetAngle();
            }
            Vector3 s = r->transform->worldScale();
            if (!(s == r->scale)) {
                r->scale = s;
                for (auto& slot : r->fixtures) ReshapeFixture(r, slot);
            }
        }
        if (r->childFixtures == 0) continue;
        for (auto& slot : r->fixtures) {
            if (!slot.child) continue;
            ChainKey rk = detail::KeyOf(slot.collider->transform(), r->transform);
            if (rk != slot.relKey) {
                slot.relKey = rk;
                ReshapeFixture(r, slot);
            }
        }
    }
}

void PhysicsWorld::Impl::Pull() {
    struct Moved {
        int depth;
        BodyRecord* r;
    };
    std::vector<Moved> moved;
    for (auto& up : records) {
        BodyRecord* r = up.get();
        if (!r->rigidbody) continue;
        // A settled body is static to Box2D: once its last moves are read back it keeps its pose.
        if (r->settled && r->settledPulled) continue;
        b2Body* b = r->body;
        if (!b->IsEnabled() || (b->GetType() == b2_staticBody && !r->settled)) continue;
        if (r->settled) r->settledPulled = true;
        // Compare poses rather than read the awake flag: a body that fell asleep in this step
        // still moved during it.
        if (b->GetPosition() == r->syncedPosition && b->GetAngle() == r->syncedAngle) continue;
        int depth = 0;
        for (Transform* t = r->transform->parent(); t; t = t->parent()) ++depth;
        moved.push_back({depth, r});
    }
    // Parents first, so a child body's world pose is written against its parent's new pose.
    std::stable_sort(moved.begin(), moved.end(), [](const Moved& a, const Moved& b) { return a.depth < b.depth; });
    for (auto& m : moved) {
        Transform* t = m.r->transform;
        b2Vec2 p = m.r->body->GetPosition();
        m.r->syncedPosition = p;
        m.r->syncedAngle = m.r->body->GetAngle();
        t->set_pose({p.x, p.y, t->position().z}, Quaternion::FromEuler(0, 0, m.r->body->GetAngle() * math::kRadToDeg));
    }
    for (auto& m : moved) m.r->key = detail::KeyOf(m.r->transform);
}

void PhysicsWorld::Impl::ReleaseHeld() {
    if (held.empty()) return;
    auto list = std::move(held);
    held.clear();
    for (auto& h : list) {
        if (h.renewed) continue;
        Collider* a = h.ra.get();
        Collider* b = h.rb.get();
        if (a && b) QueueEnd(a, b);
    }
}

namespace {

void DeliverTo(SceneObject* g, const Contact& c, bool begin) {
    if (!g || !g->activeInTree()) return;
    std::vector<Ref<Component>> comps;
    comps.reserve(g->components().size());
    for (auto& up : g->components()) comps.emplace_back(up.get());
    for (auto& ref : comps) {
        if (!c.otherCollider || !c.ownCollider) return;  // an earlier callback destroyed one side
        Component* comp = ref.get();
        if (!comp || !comp->isLive()) continue;
        if (begin) Guarded(comp, "OnContactBegin", [&] { comp->OnContactBegin(c); });
        else Guarded(comp, "OnContactEnd", [&] { comp->OnContactEnd(c); });
    }
}

// Objects whose destruction is only requested still receive events until the end of the frame,
// like every other callback; destroyed ones (their Refs test false) are skipped.
bool Alive(Collider* c) { return c && c->sceneObject(); }

// One side of a contact: `self` receives, `other` is the object it met.
void DeliverSide(const detail::QueuedContact& e, bool selfIsA) {
    Collider* self = selfIsA ? e.a.get() : e.b.get();
    Collider* other = selfIsA ? e.b.get() : e.a.get();
    if (!Alive(self) || !Alive(other)) return;
    Contact c;
    c.other = Ref(other->sceneObject());
    c.otherTransform = Ref(other->transform());
    c.otherCollider = Ref(other);
    c.ownCollider = Ref(self);
    c.otherBody = selfIsA ? e.rb : e.ra;
    c.ownBody = selfIsA ? e.ra : e.rb;
    float sign = selfIsA ? -1.f : 1.f;  // Box2D's normal points from a to b
    for (auto& p : e.points) c.points.push_back({p.point, p.normal * sign, p.separation});
    c.relativeVelocity = selfIsA ? e.vb - e.va : e.va - e.vb;
    SceneObject* g = self->sceneObject();
    DeliverTo(g, c, e.begin);
    // A body's object hears about the contacts of colliders on its children too.
    if (RigidBody* own = c.ownBody.get(); own && own->sceneObject() != g && Alive(self))
        DeliverTo(own->sceneObject(), c, e.begin);
}

}  // namespace

void PhysicsWorld::Impl::Deliver() {
    // Callbacks may end further contacts (simulation switched off, objects deactivated); those
    // are delivered in the same pass. The bound only guards against a callback loop.
    for (int round = 0; round < 8 && !events.empty(); ++round) {
        auto batch = std::move(events);
        events.clear();
        for (auto& e : batch) {
            DeliverSide(e, true);
            DeliverSide(e, false);
        }
    }
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step() {
    if (Physics::autoStep) Simulate(Time::step);
}

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0)) return;
    Impl& m = *impl_;
    b2World& w = m.world;
    w.SetGravity(ToB2(Physics::gravity));
    if (w.GetAllowSleeping() != Physics::allowSleeping) w.SetAllowSleeping(Physics::allowSleeping);
    w.SetWarmStarting(Physics::warmStarting);
    w.SetContinuousPhysics(Physics::continuousPhysics);

    const auto started = std::chrono::steady_clock::now();
    m.Push();
    for (BodyRecord* r : m.movers) {
        b2Body* b = r->body;
        r->savedVelocity = b->GetLinearVelocity();
        r->savedAngularVelocity = b->GetAngularVelocity();
        if (r->hasMoveTarget) b->SetLinearVelocity((1.0f / dt) * (ToB2(r->moveTarget) - b->GetPosition()));
        if (r->hasRotTarget) b->SetAngularVelocity(std::remainder(r->rotTarget - b->GetAngle(), 2.0f * b2_pi) / dt);
        b->SetAwake(true);
    }

    int n = std::max(1, Physics::subSteps);
    int vi = std::max(1, Physics::velocityIterations);
    int pi = std::max(1, Physics::positionIterations);
    // A world at rest (every body asleep, nothing added, removed or moved into place since its
    // last step) would come out of a solver step unchanged: skip it, so a resting tower costs
    // nothing per step.
    bool atRest = m.held.empty() && w.GetBodyCount() == m.stepBodies && w.GetProxyCount() == m.stepProxies &&
        w.GetContactCount() == m.stepContacts;
    for (b2Body* b = w.GetBodyList(); b && atRest; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) atRest = false;
    if (!atRest) {
        for (int i = 0; i < n; ++i) w.Step(dt / static_cast<float>(n), vi, pi);
    }
    w.ClearForces();

    for (BodyRecord* r : m.movers) {
        r->body->SetLinearVelocity(r->savedVelocity);
        r->body->SetAngularVelocity(r->savedAngularVelocity);
        r->moving = r->hasMoveTarget = r->hasRotTarget = false;
    }
    m.movers.clear();
    m.ReleaseHeld();
    if (!atRest) {
        m.UpdateSettling(dt);
        m.stepBodies = w.GetBodyCount();
        m.stepProxies = w.GetProxyCount();
        m.stepContacts = w.GetContactCount();
    }
    m.Pull();
    simulatedWallSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ++steps_;
    m.Deliver();
}

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

int PhysicsWorld::touchingContactCount() const {
    int n = 0;
    for (b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++n;
    return n + static_cast<int>(impl_->restPairs.size());
}

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) ++n;
    return n;
}

int PhysicsWorld::settledBodyCount() const { return static_cast<int>(impl_->settledOrder.size()); }

size_t PhysicsWorld::pendingEventCount() const { return impl_->events.size(); }

// ---- Physics ----

void Physics::ResetSettings() {
    gravity = {0, -9.81f};
    velocityIterations = 8;
    positionIterations = 3;
    subSteps = 1;
    autoStep = true;
    allowSleeping = true;
    warmStarting = true;
    continuousPhysics = true;
    settleDepth = 3;
    settleSeconds = 0.5f;
    settleSpeed = 0.02f;
    settleTurn = 2;
}

void Physics::Simulate(float step) {
    for (Scene* s : Scenes::Loaded())
        if (auto* w = s->FindService<PhysicsWorld>()) w->Simulate(step);
}

PhysicsWorld& Physics::WorldOf(Scene& scene) { return scene.Service<PhysicsWorld>(); }
PhysicsWorld* Physics::FindWorld(const Scene& scene) { return scene.FindService<PhysicsWorld>(); }

}  // namespace hs
