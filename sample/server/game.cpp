/*
 * Decides who answers a client's packet by how far that client has come. Pings aside, only a login
 * counts at first, then the role commands, then whatever the world takes once it holds the peer.
 * An entry in visitors_ is what makes a peer logged in, and its selected pointer leads into
 * roles_, which holds the roles of all accounts together. Roles outlive connections, so a player
 * who logs in again finds them under the same account. A role has to be selected before the map
 * can be entered.
 */
#include "sample/server/game.h"

#include "engine/base/ordered_map.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "protocol/account/login.host.h"
#include "protocol/account/main.host.h"
#include "protocol/account/ping_pong.host.h"
#include "protocol/error.host.h"

namespace qx::server {
namespace {

using namespace ProtoError;

constexpr CmdType kPingPong{ProtoPingPong::PROTO_PING_PONG};
// Per account. SendRoles tells the client whether there is room, and CreateRole checks again when
// the request comes.
constexpr int kMaxRoles = 3;
// Measured on the name's UTF-16 form, not its bytes, so 16 units pass and 17 are refused.
constexpr size_t kMinNameLength = 2, kMaxNameLength = 16;  // Characters.
// Bytes. An account's roles must fit one packet.
constexpr size_t kMaxShapeInfo = 16 * 1024;

// A role stores no level, so a fixed 1 is sent. The role list and the answer to a creation both
// come through here and so describe a role alike.
void Describe(const Role& role, ProtoMain::TRoleInfo& info) {
  info.set_roleid(role.id);
  info.set_rolename(role.name);
  info.set_level(1);
  info.set_gender(role.gender);
  info.set_shapeid(role.shape_id);
  info.set_shapeinfo(role.shape_info);
  info.set_weight(role.weight);
  info.set_muscle(role.muscle);
}

// Works for any reply with an error and a message field; the caller fills in the rest.
template <class Reply>
Reply Outcome(uint32_t error, const char* text = "") {
  Reply reply;
  reply.set_error(error);
  reply.set_message(text);
  return reply;
}

}  // namespace

int64_t Now() {
  using Clock = std::chrono::steady_clock;
  // Clients count from the start of 2021 in local time, so they need little adjustment.
  constexpr int64_t kStartOf2021 = 1'609'459'200'000;
  // The wall clock is read once, on the first call, and the steady clock supplies all progress
  // after that, so setting the system's clock does not move the result. If the first call gives
  // 5,000, a call 250 ms later gives 5,250.
  static const int64_t at_start = Time::LocalMilliseconds() - kStartOf2021;
  static const Clock::time_point start = Clock::now();
  return at_start + std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void Game::Greet(Peer& peer) {
  ProtoLogin::TsmReady ready;
  ready.set_serverid(1);
  ready.set_version("sample");
  // Whole seconds, since milliseconds since 1970 would overflow the 32-bit field.
  ready.set_servertime(static_cast<uint32_t>(Time::UnixMilliseconds() / 1000));
  peer.Send(CmdType::CmdTypeLogin, ProtoLogin::SM_READY, ready);
}

// The order of the tests matters. Pings are answered even before login. Mail and chat are tested
// before the world, so they work on the map too. Everything else goes to the world while it holds
// the peer, so a role cannot be removed or exchanged through the hall while its player is on the
// map.
void Game::Receive(Peer& peer, CmdType type, int command, ByteView body) {
  Visitor* visitor = FindValue(visitors_, &peer);
  if (type == kPingPong) {
    // The ping's body is read as a pong and sent straight back.
    peer.Send(kPingPong, ProtoPingPong::SM_PONG, Parse<ProtoPingPong::TsmPong>(body));
  } else if (!visitor) {
    if (type == CmdType::CmdTypeLogin && command == ProtoLogin::CM_LOGIN) LogIn(peer, body);
  } else if (type == CmdType::CmdTypeMail) {
    ReceiveMail(peer, *visitor, command, body);
  } else if (type == CmdType::CmdTypeChat) {
    ReceiveChat(peer, *visitor, command, body);
  } else if (world_.Holds(peer)) {
    world_.Receive(peer, type, command, body);
  } else if (type == CmdType::CmdTypeMain) {
    ReceiveInHall(peer, *visitor, command, body);
  }
}

// Can run twice for one connection: LogIn calls it for the one it replaces, and that one's failing
// read calls it again. Erasing by key does nothing for a peer that is not there, including one
// that never logged in.
void Game::Leave(Peer& peer) {
  world_.Leave(peer);
  visitors_.erase(&peer);
}

void Game::LogIn(Peer& peer, ByteView body) {
  const auto reply = [&](ProtoLogin::ELoginError error, const char* text) {
    peer.Send(CmdType::CmdTypeLogin, ProtoLogin::SM_LOGIN, Outcome<ProtoLogin::TsmLogin>(error, text));
  };
  // A copy, because the parsed message is a temporary that is gone after this statement.
  const std::string account = Parse<ProtoLogin::TcmLogin>(body).login_data();
  if (account.empty()) return reply(ProtoLogin::EInsideLoginError_Invalid, "The account has no name.");

  // The newer login wins, so that a player whose connection died can come back at once.
  const auto earlier =
      std::ranges::find(visitors_, account, [](const auto& entry) { return entry.second.account; });
  if (earlier != visitors_.end()) {
    earlier->first->Close();
    // Done at once instead of waiting for the closed connection's read to fail, so that an account
    // never has two visitors. It erases the entry, so `earlier` must not be used afterwards.
    Leave(*earlier->first);
  }
  reply(ProtoLogin::EInsideLoginError_Sccess, "");
  // The new entry starts with no role selected, even if the replaced connection had one.
  SendRoles(peer, visitors_[&peer] = {account});
}

void Game::ReceiveInHall(Peer& peer, Visitor& visitor, int command, ByteView body) {
  // clang-format off
  switch (command) {
    case ProtoMain::CM_CREATE_ROLE: return CreateRole(peer, visitor, body);
    case ProtoMain::CM_SELECT_ROLE: return SelectRole(peer, visitor, body);
    case ProtoMain::CM_REMOVE_ROLE: return RemoveRole(peer, visitor, body);
    case ProtoMain::CM_ENTER_MAP: return EnterMap(peer, visitor);
  }
  // clang-format on
}

// Sent after a login, a creation and a removal, so the client's list follows roles_. With two
// roles the client is told it may create another, with three that it may not.
void Game::SendRoles(Peer& peer, const Visitor& visitor) {
  ProtoMain::TsmRoleList list;
  for (const Role& role : roles_) {
    if (role.account == visitor.account) Describe(role, *list.add_roles());
  }
  list.set_if_create(list.roles_size() < kMaxRoles);
  peer.Send(CmdType::CmdTypeMain, ProtoMain::SM_ROLE_LIST, list);
}

// Each refusal answers and returns before anything is changed. Names are compared exactly and
// across all accounts, while the limit on roles counts only the visitor's own.
void Game::CreateRole(Peer& peer, const Visitor& visitor, ByteView body) {
  const auto refuse = [&](EErrorCode error, const char* text) {
    peer.Send(CmdType::CmdTypeMain, ProtoMain::SM_CREATE_ROLE,
              Outcome<ProtoMain::TsmCreateRole>(error, text));
  };
  const auto wish = Parse<ProtoMain::TcmCreateRole>(body);
  const size_t length = ToUtf16(wish.rolename()).size();
  if (length < kMinNameLength) return refuse(eError_NameInvalidTooShort, "That name is too short.");
  if (length > kMaxNameLength) return refuse(eError_NameInvalidTooLong, "That name is too long.");
  if (std::ranges::count(roles_, wish.rolename(), &Role::name) > 0)
    return refuse(eError_NameExist, "That name is taken.");
  if (std::ranges::count(roles_, visitor.account, &Role::account) >= kMaxRoles)
    return refuse(eError_WrongNum, "The account has no room for another character.");
  if (wish.shapeinfo().size() > kMaxShapeInfo)
    return refuse(eError_WrongNum, "That appearance is too large.");

  // The values follow the order of Role's members; the position keeps its default, the spawn
  // point. The counter only rises, so the id of a removed role is not given out again. Adding to a
  // std::list moves no element, so the selected pointers of other visitors stay valid.
  roles_.push_back({fmt::format("role-{}", ++roles_created_), visitor.account, wish.rolename(),
                    wish.shapeinfo(), wish.gender(), wish.shapeid(), wish.weight(), wish.muscle()});
  auto reply = Outcome<ProtoMain::TsmCreateRole>(eError_NoError);
  reply.set_roleid(roles_.back().id);
  Describe(roles_.back(), *reply.mutable_role());
  SendRoles(peer, visitor);
  peer.Send(CmdType::CmdTypeMain, ProtoMain::SM_CREATE_ROLE, reply);
}

// Another account's role gives the same null as an unknown id, so callers answer both alike.
Role* Game::FindRole(const Visitor& visitor, const std::string& id) {
  const auto role = std::ranges::find(roles_, id, &Role::id);
  return role != roles_.end() && role->account == visitor.account ? &*role : nullptr;
}

void Game::SelectRole(Peer& peer, Visitor& visitor, ByteView body) {
  using Reply = ProtoMain::TsmSelectRole;
  // A failed choice also clears the earlier one, and EnterMap then refuses until a role is chosen
  // again.
  visitor.selected = FindRole(visitor, Parse<ProtoMain::TcmSelectRole>(body).roleid());
  Reply reply = visitor.selected ? Outcome<Reply>(eError_NoError)
                                 : Outcome<Reply>(eError_RoleNotFound, "There is no such character.");
  if (visitor.selected) reply.set_roleid(visitor.selected->id);
  peer.Send(CmdType::CmdTypeMain, ProtoMain::SM_SELECT_ROLE, reply);
}

void Game::RemoveRole(Peer& peer, Visitor& visitor, ByteView body) {
  using Reply = ProtoMain::TsmRemoveRole;
  const Role* role = FindRole(visitor, Parse<ProtoMain::TcmRemoveRole>(body).roleid());
  peer.Send(CmdType::CmdTypeMain, ProtoMain::SM_REMOVE_ROLE,
            role ? Outcome<Reply>(eError_NoError)
                 : Outcome<Reply>(eError_RemoveNotFound, "There is no such character."));
  if (!role) return;
  // Must happen before the role is destroyed, because EnterMap and the chat follow this pointer.
  if (visitor.selected == role) visitor.selected = nullptr;
  // Compares addresses, so exactly the role found above goes.
  roles_.remove_if([&](const Role& other) { return &other == role; });
  SendRoles(peer, visitor);
}

void Game::EnterMap(Peer& peer, const Visitor& visitor) {
  using Reply = ProtoMain::TsmEnterMap;
  // The answer is queued before the world takes the player, so it precedes anything that entering
  // sends.
  peer.Send(CmdType::CmdTypeMain, ProtoMain::SM_ENTER_MAP,
            visitor.selected ? Outcome<Reply>(eError_NoError)
                             : Outcome<Reply>(eError_notSelectRole, "Choose a character first."));
  if (visitor.selected) world_.Enter(peer, *visitor.selected);
}

}  // namespace qx::server
