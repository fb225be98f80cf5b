// The mailbox of each account, and chat between the players who are logged in.
#include "engine/base/ordered_map.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "sample/server/game.h"

namespace qx::server {
namespace {

using namespace ProtoMail;
using namespace ProtoChat;

// Comes to 2,592,000, added to the creation time to give the expiry told to the client.
constexpr uint64_t kMailLasts = 30 * 24 * 3600;  // Seconds.
constexpr size_t kMaxLine = 200;                 // Characters of a chat line; a longer one is not passed on.
// Of a request for 80 roles, the first 50 are looked up.
constexpr int kMaxSummaries = 50;                // Roles of one request.

void SendStates(Peer& peer, const TMail& mail) {
  TSM_UPDATE_STATE update;
  TUpdateInfo& info = *update.add_mail_list();
  info.set_mail_id(mail.mail_id());
  info.set_status(mail.status());
  info.set_expire_time(mail.expire_time());
  peer.Send(CmdType::CmdTypeMail, SM_UPDATE_STATE, update);
}

}  // namespace

// The box is made on the account's first mail request and stays when the player leaves. Since the
// letter is added only to a new box, deleting it does not bring another. The reference stays valid
// when other accounts get boxes, because a map does not move its elements.
std::vector<TMail>& Game::MailboxOf(const std::string& account) {
  const auto [box, added] = mailboxes_.try_emplace(account);
  if (!added) return box->second;
  TMail& welcome = box->second.emplace_back();
  welcome.set_mail_type(kMailTypeSytem);
  // One counter serves all accounts, so no two letters share an id.
  welcome.set_mail_id(fmt::format("mail-{}", ++mails_sent_));
  welcome.set_sender_rolename("The harbour master");
  welcome.set_status(kMailStateTypeNone);
  TLanguageInfo& text = *welcome.add_languages();
  text.set_language_type("English");
  text.set_title("Welcome to the island");
  text.set_content("Build your camp above the beach, where the tide does not reach.");
  const auto now = static_cast<uint64_t>(Time::UnixMilliseconds() / 1000);
  welcome.set_create_time(now);
  welcome.set_expire_time(now + kMailLasts);
  return box->second;
}

void Game::ReceiveMail(Peer& peer, const Visitor& visitor, int command, ByteView body) {
  std::vector<TMail>& box = MailboxOf(visitor.account);
  // Searches only the visitor's own box. An id from another account gives null, and the request
  // then gets no answer.
  const auto find = [&](const std::string& id) {
    const auto mail = std::ranges::find(box, id, &TMail::mail_id);
    return mail != box.end() ? &*mail : nullptr;
  };
  switch (command) {
    case CM_REQUEST_COUNT: {
      TSM_RESPONSE_COUNT count;
      count.set_mail_count(static_cast<uint32_t>(box.size()));
      return peer.Send(CmdType::CmdTypeMail, SM_RESPONSE_COUNT, count);
    }
    case CM_REQUEST_MAIL: {
      // Both ends are counted from 0 and included; what lies past the end is left out.
      const auto request = Parse<TCM_REQUEST_MAIL>(body);
      TSM_LIST list;
      // With one letter in the box, a request for 0 to 9 gets that letter and one for 5 to 9 gets
      // an empty list.
      for (size_t i = request.begin_index(); i <= request.end_index() && i < box.size(); ++i)
        *list.add_mails() = box[i];
      return peer.Send(CmdType::CmdTypeMail, SM_LIST, list);
    }
    case CM_READ:
      if (TMail* mail = find(Parse<TCM_READ>(body).mail_id())) {
        // Only an untouched letter changes, so reading twice does no harm, and the client is told
        // the state either way.
        if (mail->status() == kMailStateTypeNone) mail->set_status(kMailStateTypeRead);
        SendStates(peer, *mail);
      }
      return;
    case CM_REMOVE:
      if (TMail* mail = find(Parse<TCM_REMOVE>(body).mail_id())) {
        // The state has to be sent while the letter still exists. Erasing it moves later letters
        // down, so `mail` is not used afterwards.
        mail->set_status(kMailStateTypeDeleted);
        SendStates(peer, *mail);
        std::erase_if(box, [&](const TMail& kept) { return &kept == mail; });
      }
      return;
  }
  // The sample's mails carry no items, so there is nothing to take.
}

void Game::ReceiveChat(Peer& peer, const Visitor& visitor, int command, ByteView body) {
  // Without a selected role, a visitor speaks under the account's name and with no role id.
  const std::string role_id = visitor.selected ? visitor.selected->id : "";
  const std::string& name = visitor.selected ? visitor.selected->name : visitor.account;
  switch (command) {
    case CM_CHAT: {
      const auto line = Parse<TCM_CHAT>(body);
      // Dropped without an answer to the sender.
      if (ToUtf16(line.text()).size() > kMaxLine) return;
      TSM_CHAT heard;
      heard.set_channel(line.channel());
      heard.set_roleid(role_id);
      heard.set_rolename(name);
      heard.set_text(line.text());
      // Everyone logged in hears it, the sender included; the channel is passed along but does not
      // narrow the listeners. Sending to a connection may close it, but its visitor is removed
      // later, by its failing read, so the loop's iterator stays valid.
      for (const auto& [listener, _] : visitors_) listener->Send(CmdType::CmdTypeChat, SM_CHAT, heard);
      return;
    }
    case CM_CHAT_PRIVATE: {
      const auto line = Parse<TCM_CHAT_PRIVATE>(body);
      if (ToUtf16(line.text()).size() > kMaxLine) return;
      TSM_CHAT_PRIVATE heard;
      heard.set_roleid(role_id);
      heard.set_rolename(name);
      heard.set_text(line.text());
      // Reaches only a visitor who has that role selected. If there is none, the line is lost and
      // the sender hears nothing.
      for (const auto& [listener, other] : visitors_) {
        if (other.selected && other.selected->id == line.roleid())
          listener->Send(CmdType::CmdTypeChat, SM_CHAT_PRIVATE, heard);
      }
      return;
    }
    case CM_GET_ROLESUMMARY_SIMPLE: {
      // One answer for each role that there is.
      const auto request = Parse<TCM_GET_ROLESUMMARY_SIMPLE>(body);
      for (int i = 0; i < std::min(request.roleid_size(), kMaxSummaries); ++i) {
        // Looks through the roles of all accounts, whether their players are logged in or not, and
        // skips ids it does not find.
        const auto role = std::ranges::find(roles_, request.roleid(i), &Role::id);
        if (role == roles_.end()) continue;
        TSM_GET_ROLESUMMARY_SIMPLE summary;
        summary.set_roleid(role->id);
        summary.set_text(fmt::format("{}, level 1", role->name));
        peer.Send(CmdType::CmdTypeChat, SM_GET_ROLESUMMARY_SIMPLE, summary);
      }
      return;
    }
  }
}

}  // namespace qx::server
