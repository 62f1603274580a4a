// Stands in for Box2D in game-layer code (see cmake/Housestack.cmake).
#error "game code may not include Box2D: use RigidBody, BoxCollider and the contact calls of engine/physics"
