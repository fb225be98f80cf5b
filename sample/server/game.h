#pragma once

#include <list>

#include "protocol/account/chat.pb.h"
#include "protocol/account/mail.pb.h"
#include "sample/server/world.h"

namespace qx::server {

// The way in: accounts and their roles. Players on the map are the world's business.
class Game {
 public:
  void Greet(Peer& peer);
  // What a client may not send yet, or what the sample does not play, is ignored.
  void Receive(Peer& peer, CmdType type, int command, ByteView body);
  void Leave(Peer& peer);
  void Tick() { world_.Tick(); }

 private:
  struct Visitor {
    std::string account;
    Role* selected = nullptr;
  };

  void LogIn(Peer& peer, ByteView body);
  void ReceiveInHall(Peer& peer, Visitor& visitor, int command, ByteView body);
  void SendRoles(Peer& peer, const Visitor& visitor);
  void CreateRole(Peer& peer, const Visitor& visitor, ByteView body);
  void SelectRole(Peer& peer, Visitor& visitor, ByteView body);
  void RemoveRole(Peer& peer, Visitor& visitor, ByteView body);
  void EnterMap(Peer& peer, const Visitor& visitor);
  // Null unless it is the visitor's own.
  Role* FindRole(const Visitor& visitor, const std::string& id);
  // In the hall and on the map alike.
  void ReceiveMail(Peer& peer, const Visitor& visitor, int command, ByteView body);
  void ReceiveChat(Peer& peer, const Visitor& visitor, int command, ByteView body);
  // A new one holds a letter of welcome.
  std::vector<ProtoMail::TMail>& MailboxOf(const std::string& account);

  std::map<Peer*, Visitor> visitors_;  // Those who have logged in.
  std::list<Role> roles_;
  int roles_created_ = 0;
  std::map<std::string, std::vector<ProtoMail::TMail>> mailboxes_;  // By account.
  int mails_sent_ = 0;
  World world_;
};

}  // namespace qx::server
