/*
 * Carries out the text commands that a player on the map sends. The line is cut into words at
 * spaces, the first word and the number of words choose the command, and the result goes back to
 * the sender alone, as text or as the list of commands. A line that matches nothing falls through
 * to a hint at the end.
 */
#include "engine/base/text.h"
#include "protocol/account/asset_gm.host.h"
#include "sample/server/world.h"

namespace qx::server {
namespace {

using Words = std::vector<std::string_view>;

// Compared with the size of monsters_ as a whole; at 200 the next create_unit is refused.
constexpr size_t kMaxMonsters = 200;
// Only feeds the help list. ReceiveGmCommand compares the names itself, so a new command has to be
// added in both places.
constexpr std::pair<const char*, const char*> kCommands[] = {
    {"help", "lists these commands"},
    {"who", "lists the players on the map"},
    {"map_transfer", "X Y Z: moves you there"},
    {"create_unit", "KIND X Y Z: puts a monster there to stand"}};

// The three numbers that end a command of `count` words.
std::optional<Vector3> PositionIn(const Words& words, size_t count) {
  // The count includes the command's name: of 4 words the numbers are 1 to 3, of 5 they are 2 to
  // 4, counted from 0.
  if (words.size() != count) return std::nullopt;
  Vector3 position;
  // A word that is no number becomes NAN, so the one test below refuses it together with infinite
  // values.
  for (int axis = 0; axis < 3; ++axis)
    position[axis] = ParseNumber<float>(words[count - 3 + axis]).value_or(NAN);
  return IsFinite(position) ? std::optional(position) : std::nullopt;
}

void SendCommandList(Peer& peer) {
  ProtoAssetGm::TsmCmds list;
  for (const auto& [name, description] : kCommands) {
    ProtoAssetGm::TCmd& command = *list.add_cmds();
    command.set_cmd(name);
    command.set_desc(description);
  }
  peer.Send(CmdType::CmdTypeAssetGm, ProtoAssetGm::SM_CMDS, list);
}

void SendText(Peer& peer, const std::string& text) {
  ProtoAssetGm::TsmText message;
  message.set_data(text);
  peer.Send(CmdType::CmdTypeAssetGm, ProtoAssetGm::SM_TEXT, message);
}

}  // namespace

// Everyone who plays the sample is a game master.
void World::ReceiveGmCommand(Player& player, ByteView body) {
  // Needs a name of its own, because the words are views into this string.
  const std::string line = Parse<ProtoAssetGm::TcmGm>(body).data();
  const Words words = Split(Trim(line), ' ');
  if (words[0] == "help") return SendCommandList(player.peer);
  if (words[0] == "who") {
    std::string text = "On the map:";
    for (const auto& [peer, other] : players_) text += " " + other.role.name;
    return SendText(player.peer, text);
  }
  // A wrong count or a bad number leaves the position empty and passes on to the hint.
  if (const auto position = PositionIn(words, 4); position && words[0] == "map_transfer") {
    Transfer(player, *position);
    return SendText(player.peer, fmt::format("Moved to {}.", *position));
  }
  if (const auto position = PositionIn(words, 5); position && words[0] == "create_unit") {
    // In "create_unit 7 10 0 20" the kind is 7 and the position is 10, 0, 20. A kind that is no
    // number gets the same answer as a full map.
    const auto kind = ParseNumber<uint32_t>(words[1]);
    if (!kind || monsters_.size() >= kMaxMonsters)
      return SendText(player.peer, "That unit cannot be created.");
    // It stays there, so that whatever is tried on it finds it where it was put, however long that takes.
    Spawn(*kind, *position, false);
    return SendText(player.peer, fmt::format("Created a unit of kind {}.", *kind));
  }
  SendText(player.peer, "Unknown command or wrong arguments; try \"help\".");
}

}  // namespace qx::server
