// Contact callbacks: enter once, stay every step, exit once; frame order; deactivation and destruction;
// triggers switched on over colliders; compound bodies; the layer matrix and ignored pairs.
#include "PhysicsFixture.h"

namespace physics_test {

using Lines = std::vector<std::string>;

// Every contact test reads one static list of lines that the ContactLog components fill. A test
// steps the world, then compares the text and order of the lines logged since it last looked.
struct ContactTest : PhysicsTest {
    void SetUp() override {
        PhysicsTest::SetUp();
        // The list is static and outlives a test, so lines left by an earlier one would turn up in
        // this test's first take().
        ContactLog::lines().clear();
    }
    static Lines& log() { return ContactLog::lines(); }
    // Copies and then empties the log, so each expectation covers only the steps since the
    // previous call. Calling it without using the result throws away lines of no interest.
    static Lines take() {
        Lines l = log();
        log().clear();
        return l;
    }
    // The log goes on the collider's own object, which for a child collider is not the object
    // holding the Rigidbody. The returned component gives access to the last Collision it heard.
    static ContactLog* listen(Collider* c) { return c->gameObject()->AddComponent<ContactLog>(); }
};

// Logs its own per-step and per-frame calls next to the contacts.
class FrameLog : public ContactLog {
public:
    // Writing into the same list as the contacts is what makes their order against the frame's own
    // calls checkable.
    void FixedUpdate() override { lines().push_back(gameObject()->name + ".FixedUpdate"); }
    void Update() override { lines().push_back(gameObject()->name + ".Update"); }
};

// Deactivates its object on the first trigger it enters.
class LeaveOnTrigger : public Component {
public:
    // This runs inside a contact callback, so the object goes inactive while contacts are still
    // being handed out.
    void OnTriggerEnter(Collider&) override { gameObject()->SetActive(false); }
};

TEST_F(ContactTest, EnterOnceStayEveryStepExitOnceInFrameOrder) {
    BoxCollider* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    listen(zone);
    BoxCollider* mover = box("Mover", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* k = body(mover);
    k->isKinematic = true;
    // FrameLog is itself a ContactLog, so the mover needs no listen() call; a second log would
    // double its contact lines.
    mover->gameObject()->AddComponent<FrameLog>();
    steps(1);
    take();
    k->MovePosition({0, 0, 0});   // moves during the next step, which sees the overlap
    steps(3);
    // Contacts come after FixedUpdate and before Update of the same step. Here, as in the other
    // expectations of this file, the object created first is told first.
    EXPECT_EQ(take(), (Lines{"Mover.FixedUpdate", "Zone.TriggerEnter(Mover)", "Mover.TriggerEnter(Zone)", "Mover.Update",
                             "Mover.FixedUpdate", "Zone.TriggerStay(Mover)", "Mover.TriggerStay(Zone)", "Mover.Update",
                             "Mover.FixedUpdate", "Zone.TriggerStay(Mover)", "Mover.TriggerStay(Zone)",
                             "Mover.Update"}));
    k->MovePosition({5, 0, 0});
    steps(3);
    Lines l = take();
    EXPECT_EQ(std::count(l.begin(), l.end(), "Zone.TriggerExit(Mover)"), 1);
    EXPECT_EQ(std::count(l.begin(), l.end(), "Mover.TriggerExit(Zone)"), 1);
    // The exit takes the place of a stay: the step that finds the two apart logs no last stay, and
    // the two steps after it log nothing more.
    EXPECT_EQ(std::count(l.begin(), l.end(), "Zone.TriggerStay(Mover)"), 0);
}

TEST_F(ContactTest, FallingBallCollidesWithImpactAndNormals) {
    BoxCollider* g = ground();
    listen(g);
    SphereCollider* ball = sphere("Ball", {0, 3, 0});
    body(ball);
    ContactLog* heard = listen(ball);
    // Stops at the first step that logs anything, so the log holds the enter lines and no stays.
    // The cap of 100 steps keeps a missing contact from looping forever.
    for (int i = 0; i < 100 && log().empty(); ++i) steps(1);
    EXPECT_EQ(take(), (Lines{"Ground.CollisionEnter(Ball)", "Ball.CollisionEnter(Ground)"}));
    const Collision& c = heard->last;
    EXPECT_EQ(c.collider, g);
    // The ground has no Rigidbody, so the collision's gameObject() is the collider's own object.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject(), g->gameObject());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);   // from the ground towards the ball
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.15f);   // deep at first: 14 cm a step
    EXPECT_EQ(c.contacts[0].thisCollider, ball);
    // Fell 2.5 m: hit at about 7 m/s.
    EXPECT_NEAR(c.relativeVelocity.magnitude(), 7.0f, 0.5f);
    EXPECT_GT(c.impulse.y, 0.0f);
    steps(2);
    EXPECT_EQ(take(), (Lines{"Ground.CollisionStay(Ball)", "Ball.CollisionStay(Ground)", "Ground.CollisionStay(Ball)",
                             "Ball.CollisionStay(Ground)"}));
    // Moving the ball by its transform, rather than by a bounce, ends the contact at a known
    // moment; two steps of falling from 5 m do not bring it back.
    ball->transform()->set_position({0, 5, 0});
    steps(2);
    EXPECT_EQ(take(), (Lines{"Ground.CollisionExit(Ball)", "Ball.CollisionExit(Ground)"}));
}

TEST_F(ContactTest, ObjectDeactivatedMidDispatchHearsNoMore) {
    BoxCollider* a = box("A", {0, 0, 0}, {2, 2, 2});
    BoxCollider* b = box("B", {0, 0, 0}, {2, 2, 2});
    a->isTrigger = b->isTrigger = true;
    listen(a);
    listen(b);
    BoxCollider* runner = box("Runner", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    body(runner)->isKinematic = true;
    listen(runner);
    // Added after the ContactLog, so the runner's enter is logged before its object is switched
    // off.
    runner->gameObject()->AddComponent<LeaveOnTrigger>();
    steps(2);
    // The runner overlaps both zones, but the first enter deactivates it. A hears the exit, the
    // inactive runner does not, and the pair with B is never reported to either side.
    EXPECT_EQ(take(), (Lines{"A.TriggerEnter(Runner)", "Runner.TriggerEnter(A)", "A.TriggerExit(Runner)"}));
    EXPECT_EQ(PhysicsWorld::get().pair_count(), 0);
}

TEST_F(ContactTest, DisablingOrDestroyingASideExitsAtOnce) {
    BoxCollider* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    listen(zone);
    BoxCollider* inside = box("Inside", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    body(inside)->isKinematic = true;
    listen(inside);
    steps(1);
    take();
    inside->enabled = false;
    // No step runs in between: setting enabled raises the exit itself. The disabled side hears it
    // too, because its object is still active.
    EXPECT_EQ(take(), (Lines{"Zone.TriggerExit(Inside)", "Inside.TriggerExit(Zone)"}));
    inside->enabled = true;
    steps(1);
    EXPECT_EQ(take(), (Lines{"Zone.TriggerEnter(Inside)", "Inside.TriggerEnter(Zone)"}));
    Destroy(inside->gameObject());
    steps(1);   // destroyed at the end of this frame
    // Destruction waits for the end of the frame, so this step still logs a stay. The exit then
    // reaches only the zone, since the other side is gone.
    EXPECT_EQ(take(), (Lines{"Zone.TriggerStay(Inside)", "Inside.TriggerStay(Zone)", "Zone.TriggerExit(Inside)"}));
    steps(1);
    EXPECT_TRUE(take().empty());
}

TEST_F(ContactTest, TriggerSwitchedOnOrMovedOverAColliderEnters) {
    BoxCollider* crate = box("Crate", {0, 0, 0});
    body(crate)->useGravity = false;
    listen(crate);
    BoxCollider* zone = box("Zone", {0, 0, 0}, {3, 3, 3});
    zone->isTrigger = true;
    listen(zone);
    zone->gameObject()->SetActive(false);
    // A sleeping body is the hard case: the zone must find the crate although nothing about the
    // crate moves.
    steps(100);   // the crate falls asleep
    EXPECT_TRUE(take().empty());
    zone->gameObject()->SetActive(true);
    steps(1);
    EXPECT_EQ(take(), (Lines{"Crate.TriggerEnter(Zone)", "Zone.TriggerEnter(Crate)"}));
    zone->transform()->set_position({10, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Lines{"Crate.TriggerExit(Zone)", "Zone.TriggerExit(Crate)"}));
    zone->transform()->set_position({0, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Lines{"Crate.TriggerEnter(Zone)", "Zone.TriggerEnter(Crate)"}));
}

TEST_F(ContactTest, StaticCollidersDoNotTouchEachOther) {
    BoxCollider* zone = box("Zone", {0, 0, 0}, {3, 3, 3});
    zone->isTrigger = true;
    listen(zone);
    // Neither object has a Rigidbody, and a pair needs one on at least one side even when a
    // trigger is involved.
    listen(box("Wall", {0, 0, 0}));
    steps(3);
    EXPECT_TRUE(take().empty());
}

TEST_F(ContactTest, CompoundChildContactsGoToTheBodysObject) {
    BoxCollider* g = ground();
    ContactLog* groundHeard = listen(g);
    GameObject* car = GameObject::Create("Car");
    car->transform()->set_position({0, 1, 0});
    Rigidbody* rb = car->AddComponent<Rigidbody>();
    car->AddComponent<ContactLog>();
    BoxCollider* bumper = box("Bumper", {0, 1, 0}, {1, 1, 1}, car->transform());
    listen(bumper);
    for (int i = 0; i < 100 && log().empty(); ++i) steps(1);
    // The ground is told of the collider that touched it, while the other side's call goes to the
    // object with the Rigidbody. The bumper's own log stays silent.
    EXPECT_EQ(take(), (Lines{"Ground.CollisionEnter(Bumper)", "Car.CollisionEnter(Ground)"}));
    EXPECT_EQ(groundHeard->last.collider, bumper);
    EXPECT_EQ(groundHeard->last.rigidbody, rb);
    // With a Rigidbody present, gameObject() gives the body's object and not the collider's,
    // unlike the bare ground in the falling ball test.
    EXPECT_EQ(groundHeard->last.gameObject(), car);
}

TEST_F(ContactTest, KinematicBodiesRaiseNoCollisionsWithStaticOnes) {
    listen(ground());
    BoxCollider* k = box("Kinematic", {0, 0.4f, 0});
    body(k)->isKinematic = true;
    listen(k);
    SphereCollider* ball = sphere("Ball", {0, 1.5f, 0});   // comes to rest on the kinematic box
    body(ball);
    listen(ball);
    steps(20);
    Lines l = take();
    ASSERT_GE(l.size(), 2u);
    // Only the first two lines are compared, as the number of stays after them depends on when the
    // ball lands.
    EXPECT_EQ(Lines(l.begin(), l.begin() + 2), (Lines{"Kinematic.CollisionEnter(Ball)", "Ball.CollisionEnter(Kinematic)"}));
    // Both the ground and the box are listening, so a contact between them would show "Ground" as
    // either the hearer or the other side.
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](auto& s) { return s.find("Ground") != std::string::npos; }), 0);
}

TEST_F(ContactTest, TriggerRidingABodyReportsToTheBodyAndLeavesItsOwnBodyAlone) {
    ground();
    GameObject* car = GameObject::Create("Car");
    car->transform()->set_position({0, 2, 0});
    Rigidbody* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    car->AddComponent<BoxCollider>();
    car->AddComponent<ContactLog>();
    BoxCollider* sensor = box("Sensor", {0, 2, 2}, {1, 1, 3}, car->transform());
    sensor->isTrigger = true;
    listen(box("Post", {0, 2, 6}, {0.5f, 0.5f, 0.5f}));
    steps(3);
    EXPECT_TRUE(take().empty());
    rb->set_velocity({0, 0, 2});
    // The sensor's front starts at z = 3.5 and the post's near face is at 5.75. At 2 m/s the 2.25
    // m gap closes in about 1.1 s, within the 2 s stepped here.
    steps(100);
    Lines l = take();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "Car.TriggerEnter(Post)");
    EXPECT_EQ(l[1], "Post.TriggerEnter(Sensor)");
    EXPECT_NEAR(sensor->transform()->position().z - car->transform()->position().z, 2.0f, 1e-3f);
}

TEST_F(ContactTest, LayerMatrixAndIgnoredPairsLetBodiesFallThrough) {
    struct Case {
        const char* name;
        bool ignoreLayers;
        bool ignorePair;
        bool fallsThrough;
    };
    for (Case c : {Case{"collide", false, false, false}, Case{"layers ignored", true, false, true},
                   Case{"pair ignored", false, true, true}}) {
        SCOPED_TRACE(c.name);
        World::reset();
        // Checks that World::reset() has cleared the layer setting of the case before, which would
        // otherwise decide this one.
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
        BoxCollider* g = ground();
        g->gameObject()->layer = 9;
        SphereCollider* ball = sphere("Ball", {0, 2, 0});
        ball->gameObject()->layer = 8;
        body(ball);
        if (c.ignoreLayers) Physics::IgnoreLayerCollision(9, 8);
        if (c.ignorePair) Physics::IgnoreCollision(ball, g);
        // Set as (9, 8) and read as (8, 9): the order of the layers must not matter. The pair
        // below is swapped in the same way.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), c.ignoreLayers);
        EXPECT_EQ(Physics::GetIgnoreCollision(g, ball), c.ignorePair);
        steps(100);
        // In 2 s of free fall the ball drops almost 20 m, far below -1, while a ball that collides
        // stays above the ground.
        EXPECT_EQ(ball->transform()->position().y < -1, c.fallsThrough);
    }
}

TEST_F(ContactTest, IgnoringAfterContactEndsItAndRestoringBringsItBack) {
    BoxCollider* g = ground();
    SphereCollider* ball = sphere("Ball", {0, 0.5f, 0});
    body(ball);
    listen(ball);
    steps(5);
    take();
    Physics::IgnoreLayerCollision(0, 0);
    steps(1);
    EXPECT_EQ(take(), (Lines{"Ball.CollisionExit(Ground)"}));
    Physics::IgnoreLayerCollision(0, 0, false);
    // The ball sank a little during the step without contact, so it is put back to its starting
    // height before contact is expected again.
    ball->transform()->set_position({0, 0.5f, 0});
    steps(1);
    // The earlier exit ended the contact for good, so its return counts as a new enter and not as
    // a stay.
    EXPECT_EQ(take(), (Lines{"Ball.CollisionEnter(Ground)"}));
    (void)g;
}

} // namespace physics_test
