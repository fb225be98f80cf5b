// The support force of a piece: its own, what the pieces below give it through Up links, and what its
// neighbours give it through Center links, weakened on the way.
#include <limits>

#include "building/piece_behaviour.h"
#include "building/socket/socket_behaviour.h"
#include "engine/base/numbers.h"

namespace qx {
namespace {

using Building::Socket::SocketBehaviourDirection;

// The socket may belong to either end of the link, so the direction says how the two pieces are
// joined, not which of them made the link. A link without a socket matches no direction.
bool LinksThrough(const PieceBehaviour::PieceLinkedInfo& link, SocketBehaviourDirection direction) {
  return link.LinkedSocket && link.LinkedSocket->Direction == direction;
}

}  // namespace

void PieceBehaviour::FillTemplateForceInfo(int buildSubLayer, float defaultForce,
                                           float verticalForceAttenuation, float horizontalForceAttenuation,
                                           int horizontalForceTransmitMaxStep, float placementForceLowerLimit,
                                           bool inheritParentForce, bool verticalForceOverlay) {
  BuildSubLayer = buildSubLayer;
  DefaultForce = defaultForce;
  VerticalForceAttenuation = verticalForceAttenuation;
  HorizontalForceAttenuation = horizontalForceAttenuation;
  HorizontalForceTransmitMaxStep = horizontalForceTransmitMaxStep;
  PlacementForceLowerLimit = placementForceLowerLimit;
  InheritParentForce = inheritParentForce;
  VerticalForceOverlay = verticalForceOverlay;
}

// The index numbers a calculation pass: a piece whose stored index has reached it keeps its
// vertical or inherited force, so a caller needs a higher index to have those worked out afresh.
void PieceBehaviour::RefreshForce(int index) {
  if (InheritParentForce) {
    FullBearingForce = CalculateParentForce(index);
  } else {
    CalculateHorizontalForce(index);
    FullBearingForce = GetSelfForce(index) + HorizontalForce;
  }
  // Stored last, because the guards in the calls above compare against it and would otherwise
  // return the old forces.
  CurrentCalculateForceIndex = index;
}

float PieceBehaviour::GetFullBearingForce(bool isRound) const {
  return isRound ? RoundHalfToEven(FullBearingForce) : FullBearingForce;
}

float PieceBehaviour::CalculateParentForce(int index) const {
  if (CurrentCalculateForceIndex >= index) return FullBearingForce;
  // Without a link nothing holds it, and the result fails every limit.
  float strongest = std::numeric_limits<float>::lowest();
  // Links of every direction and layer count here. The linked pieces' stored results are read
  // without refreshing them, so they have to be refreshed first.
  for (const auto& link : LinkedPieceInfos) {
    if (link && link->LinkedPiece)
      strongest = std::max(strongest, link->LinkedPiece->GetFullBearingForce(true));
  }
  return strongest;
}

float PieceBehaviour::GetSelfForce(int index) {
  CalculateVerticalForce(index);
  return DefaultForce + VerticalForce;
}

void PieceBehaviour::CalculateVerticalForce(int index) {
  if (CurrentCalculateForceIndex >= index) return;
  VerticalForce = 0;
  for (const auto& link : LinkedPieceInfos) {
    if (!link || !LinksThrough(*link, SocketBehaviourDirection::Up)) continue;
    const Handle<PieceBehaviour>& below = link->LinkedPiece;
    // Equal layers are refused too, so force only climbs. Building layer 2 with sub-layer 1 gives
    // 201, which accepts a piece at 103 but not another at 201.
    if (!below || below->GetFullLayer() >= GetFullLayer()) continue;
    const float force = below->GetFullBearingForce(true) * VerticalForceAttenuation;
    // With forces 10 and 6 below and an attenuation of 0.7, overlaying gives 7 + 4.2 = 11.2,
    // otherwise the stronger 7 stands.
    VerticalForce = VerticalForceOverlay ? VerticalForce + force : std::max(VerticalForce, force);
  }
}

void PieceBehaviour::CalculateHorizontalForce(int index) {
  TransmitPath.clear();
  HorizontalForce = RecursionHorizontalForce(TransmitPath, 1, index, 0, HorizontalForceTransmitMaxStep);
}

float PieceBehaviour::RecursionHorizontalForce(
    std::unordered_map<const PieceBehaviour*, const PieceBehaviour*>& transmitPath, float totalAttenuation,
    int index, int step, int maxStep) {
  // The starting piece's limit holds for the whole walk: with 2, direct neighbours and their
  // neighbours contribute.
  if (step >= maxStep) return 0;
  transmitPath.emplace(this, this);
  float sum = 0;
  for (const auto& link : LinkedPieceInfos) {
    if (!link) continue;
    PieceBehaviour* neighbor = link->LinkedPiece.Get();
    if (!neighbor || neighbor->HorizontalForceTransmitMaxStep <= 0 ||
        neighbor->GetFullLayer() > GetFullLayer() || !LinksThrough(*link, SocketBehaviourDirection::Center) ||
        transmitPath.contains(neighbor))
      continue;
    // Each piece applies its own factor to what is passed on: at 0.1 each, a self force of 10 adds
    // 1 from one link away and 0.1 from two.
    const float attenuation = GetHorizontalTotalAttenuation(totalAttenuation);
    sum += neighbor->GetHorizontalAttenuationForce(attenuation, index);
    sum += neighbor->RecursionHorizontalForce(transmitPath, attenuation, index, step + 1, maxStep);
  }
  // Only loops on the current path are cut; once removed, the piece can be reached again along
  // another branch and counts once for each path.
  transmitPath.erase(this);
  return sum;
}

}  // namespace qx
