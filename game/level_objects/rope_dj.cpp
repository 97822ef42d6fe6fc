/*
 * Keeps the rope as a list of static points and changes its newest end in the physics step.
 * CreateNewLink casts from the newest point to the body and adds a hook if something is in the
 * way, or else tests whether the newest hook can go. The last entry of joints is the one holding
 * the body on an enabled distance joint; earlier entries have theirs disabled and a fixed joint to
 * the next point. Update reads the same list to draw the line, so connectedBody must stay right
 * even on disabled joints.
 */
#include "game/level_objects/rope_dj.h"

#include "engine/core/engine.h"

#include <glm/geometric.hpp>

namespace yoink {

namespace {
glm::vec2 Flat(const Transform& t) { return glm::vec2(t.Position()); }

// A unit vector, or zero for a vector too short to have a direction.
glm::vec2 Direction(glm::vec2 v) {
  float len = glm::length(v);
  return len > 0.00001f ? v / len : glm::vec2(0.0f);
}
}  // namespace

void RopeDJ::Describe(TypeBuilder<RopeDJ>& t) {
  t.Field("connectedObject", &RopeDJ::connectedObject)
      .Field("collisionMask", &RopeDJ::collisionMask)
      .Field("collisionTolerance", &RopeDJ::collisionTolerance)
      .Field("thickness", &RopeDJ::thickness)
      .Field("lineRenderer", &RopeDJ::lineRenderer)
      .Method("CreateNewLink", &RopeDJ::CreateNewLink);
}

void RopeDJ::Awake() {
  // Points left over from an earlier life (a saved or copied rope) start over.
  std::vector<Transform*> children = GetTransform().Children();
  // The loop runs over a copied list, so destroying children cannot disturb it.
  for (Transform* c : children) GetScene().Destroy(&c->Owner());
}

void RopeDJ::Start() {
  joints.clear();
  CreateNewJoint(Flat(GetTransform()));
  lineRenderer = GetComponent<LineRenderer>();
}

GameObject* RopeDJ::BodyObject() const { return connectedObject ? &connectedObject->Object() : nullptr; }

// The new point goes to the back of joints and holds the body at once, so a caller that wraps must
// first disable the previous joint.
Rigidbody2D* RopeDJ::CreateNewJoint(glm::vec2 position) {
  GameObject* elem = GetScene().CreateObject("RopeElem", &Object());
  elem->GetTransform().SetPosition({position.x, position.y, 0.0f});
  auto* dj = elem->AddComponent<DistanceJoint2D>();
  dj->connectedBody = connectedObject;
  // A body already on the element is reused, so the point has one body for joints to attach to.
  auto* body = elem->GetComponent<Rigidbody2D>();
  if (!body) body = elem->AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Static;
  joints.push_back({dj, nullptr});
  return body;
}

// The tolerance trims both ends so that the obstacle a hook rests on does not count as blocking.
// Without a physics system the result is empty, which reads as a clear way.
std::vector<RaycastHit2D> RopeDJ::GetHits(glm::vec2 startPos, glm::vec2 endPos) {
  std::vector<RaycastHit2D> kept;
  Physics* physics = GetEngine().GetSystem<Physics>();
  if (!physics) return kept;
  glm::vec2 d = endPos - startPos;
  float len = glm::length(d);
  glm::vec2 n = len <= 0.00001f ? glm::vec2(0.0f) : d / len;
  std::vector<RaycastHit2D> hits;
  if (thickness <= 0) {
    // For points 5 apart and a tolerance of 1, the ray starts 1 along and runs 3, ending 1 short
    // of the far point.
    float reach = len - 2 * collisionTolerance;
    if (reach <= 0) return kept;  // the segment is all tolerance: nothing can be in the way
    hits = physics->RaycastAll2D(startPos + n * collisionTolerance, d, reach, static_cast<uint32_t>(collisionMask));
  } else {
    // The radius is trimmed as well: with thickness 0.5 the same segment leaves a centre path of
    // 2, from 1.5 to 3.5, and the circle's edge still covers 1 to 4.
    float reach = len - 2 * (collisionTolerance + thickness);
    if (reach <= 0) return kept;
    hits = physics->CircleCastAll2D(startPos + n * (collisionTolerance + thickness), thickness, d, reach, static_cast<uint32_t>(collisionMask));
  }
  GameObject* body = BodyObject();
  for (const RaycastHit2D& h : hits)
    if (h.object.Get() != body) kept.push_back(h);
  return kept;
}

// Casting from the body puts the hook on the body's side of the obstacle. If nothing but the body
// is hit, startPos itself is returned.
glm::vec2 RopeDJ::GetHookPosition(glm::vec2 startPos) {
  Physics* physics = GetEngine().GetSystem<Physics>();
  if (!physics || !connectedObject) return startPos;
  glm::vec2 from = connectedObject->Position();
  glm::vec2 d = startPos - from;
  float dist = glm::length(d);
  glm::vec2 n = Direction(d);
  glm::vec2 origin = from;
  std::vector<RaycastHit2D> hits;
  if (thickness <= 0) {
    hits = physics->RaycastAll2D(origin, d, dist, static_cast<uint32_t>(collisionMask));
  } else {
    origin = from + n * thickness;
    hits = physics->CircleCastAll2D(origin, thickness, d, dist - 2 * thickness, static_cast<uint32_t>(collisionMask));
  }
  GameObject* body = BodyObject();
  for (const RaycastHit2D& h : hits)
    if (h.object.Get() != body) return origin + n * h.distance;
  return startPos;
}

void RopeDJ::CreateNewLink() {
  if (joints.empty() || !joints.back().dj) return;
  size_t lastIndex = joints.size() - 1;
  DistanceJoint2D* lastJoint = joints[lastIndex].dj.Get();
  GameObject& lastObj = lastJoint->Object();
  glm::vec2 lastPos = Flat(lastObj.GetTransform());
  Rigidbody2D* held = lastJoint->connectedBody.Get();

  // Wrap: something came between the newest point and the body.
  if (held && !GetHits(lastPos, held->Position()).empty()) {
    glm::vec2 hook = GetHookPosition(lastPos);
    // The old distance joint stops pulling on the body, which from now on hangs from the new hook.
    lastJoint->SetEnabled(false);
    auto* fixed = lastObj.AddComponent<FixedJoint2D>();
    joints[lastIndex].fj = fixed;
    Rigidbody2D* next = CreateNewJoint(hook);
    // The disabled joint still points at the next body, because Update draws the rope through it.
    lastJoint->connectedBody = next;
    fixed->connectedBody = next;
    return;
  }

  // Unwrap: the rope runs nearly straight over the newest hook and the way past it is clear.
  if (joints.size() < 2 || !connectedObject) return;
  const Joint& before = joints[lastIndex - 1];
  if (!before.dj) return;
  glm::vec2 p = Flat(before.dj->Object().GetTransform());
  glm::vec2 c = lastPos;
  glm::vec2 e = connectedObject->Position();
  if (!GetHits(p, e).empty()) return;
  // A dot product of 0.9 allows a bend of about 26 degrees. With p (0,0) and c (3,0), a body at
  // (6,1) gives 0.95 and frees the hook, while one at (5,2) gives 0.71 and keeps it. Coinciding
  // points give 0 and keep it too.
  if (glm::dot(Direction(c - p), Direction(e - c)) < 0.9f) return;
  GetScene().Destroy(&lastObj);
  joints.pop_back();
  Joint& now = joints.back();
  if (now.fj) {
    now.fj->SetEnabled(false);
    GetScene().Destroy(now.fj.Get());
  }
  // The point before the hook becomes the newest again: its fixed joint goes, and its distance
  // joint is enabled and aimed at the body.
  now.fj = nullptr;
  now.dj->SetEnabled(true);
  now.dj->connectedBody = connectedObject;
}

void RopeDJ::Update() {
  if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
  if (!lineRenderer) return;
  std::vector<glm::vec3> points;
  if (!joints.empty()) {
    points.reserve(joints.size() + 1);
    // The rope's start is followed by what each joint connects to, so one hook gives three points:
    // start, hook, body.
    points.push_back(GetTransform().Position());
    for (const Joint& j : joints) {
      Rigidbody2D* to = j.dj ? j.dj->connectedBody.Get() : nullptr;
      glm::vec2 at = to ? to->Position() : j.dj ? Flat(j.dj->Object().GetTransform()) : Flat(GetTransform());
      points.emplace_back(at, 0.0f);
    }
  } else if (connectedObject) {
    points.push_back(GetTransform().Position());
    points.emplace_back(connectedObject->Position(), 0.0f);
  } else {
    return;
  }
  lineRenderer->SetPositions(std::move(points));
}

}  // namespace yoink
