/*
 * Exposes mail composition and SMTP sending to scripts under the networking library's class names,
 * backed by MailMessage and SmtpClient. A TIdMessage holds one MailMessage through a shared_ptr,
 * and the From item, address lists, list items and MessageParts handed to scripts are fresh
 * wrappers sharing that pointer. Edits through any of them therefore land in the same message, and
 * the wrappers stay usable after the message object is gone. Body lines live in a separate string
 * list and are copied in only when Send composes the message. TIdSMTP keeps its settings and a
 * connected flag, and Send needs a prior successful Connect.
 */
#include "scripting/host/MailClasses.h"

#include "data/OleDate.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/StringListObject.h"
#include "scripting/host/ComponentObject.h"
#include "scripting/host/MailMessage.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/host/SmtpClient.h"

#include <memory>
#include <stdexcept>

namespace vd::script {

namespace {

using AddressList = QList<MailAddress> MailMessage::*;

// Looks the class up by name at each call, so wrapper objects take the class registered under that
// name in the running interpreter.
const ClassInfo* classNamed(CallArgs& a, const char* name) {
  return a.interpreter().registry().findClass(QLatin1String(name));
}

// Scripts can catch this as EIdException, which registerIn registers as a subclass of Exception.
[[noreturn]] void raiseMail(const QString& message) { throw ScriptException(QStringLiteral("EIdException"), message); }

// TIdEmailAddressItem: one address of a message, the sender or an entry of a list.
class AddressItemObject : public Object {
 public:
  // A null list member means the sender (From), and index is then ignored; otherwise it picks
  // entry index of that list of the shared message.
  AddressItemObject(const ClassInfo* cls, std::shared_ptr<MailMessage> message, AddressList list, qsizetype index)
      : Object(cls), message_(std::move(message)), list_(list), index_(index) {}
  // The index is checked at every access, not only at creation, because the list may shrink
  // afterwards. For example, an item taken for index 2 and then Clear on its list raises
  // EListError instead of reaching a removed entry.
  MailAddress& address() const {
    if (!list_) return message_->from;
    QList<MailAddress>& list = (*message_).*list_;
    if (index_ < 0 || index_ >= list.size())
      throw ScriptException(QStringLiteral("EListError"), QStringLiteral("List index out of bounds (%1)").arg(index_));
    return list[index_];
  }

 private:
  std::shared_ptr<MailMessage> message_;
  AddressList list_;
  qsizetype index_;
};

// TIdEmailAddressList: To, Cc, Bcc or Reply-To of a message.
class AddressListObject : public Object {
 public:
  // Holds a pointer to a list member, not a copy, so Count, Items and Add always work on the
  // message's current list.
  AddressListObject(const ClassInfo* cls, std::shared_ptr<MailMessage> message, AddressList list)
      : Object(cls), message_(std::move(message)), list_(list) {}
  QList<MailAddress>& list() const { return (*message_).*list_; }
  // Each call makes a new item wrapper; two wrappers for the same index edit the same address.
  Value item(CallArgs& a, qsizetype index) const {
    return Value::fromObject(new AddressItemObject(classNamed(a, "TIdEmailAddressItem"), message_, list_, index));
  }

 private:
  std::shared_ptr<MailMessage> message_;
  AddressList list_;
};

// TIdMessageParts: the attachments of a message.
class MessagePartsObject : public Object {
 public:
  // Shares the message so that attachments added through this object appear in the message that
  // Send composes.
  MessagePartsObject(const ClassInfo* cls, std::shared_ptr<MailMessage> message)
      : Object(cls), message(std::move(message)) {}
  std::shared_ptr<MailMessage> message;
};

// Only records the path it was created with; the file itself is read when the message text is
// built.
class AttachmentObject : public Object {
 public:
  AttachmentObject(const ClassInfo* cls, const QString& fileName) : Object(cls), fileName(fileName) {}
  QString fileName;
};

class MessageObject : public ComponentObject {
 public:
  // The body is kept as a Value holding one StringListObject, so every read of Body returns the
  // same list and lines added by a script persist.
  MessageObject(const ClassInfo* cls, const ClassInfo* stringsClass)
      : ComponentObject(cls, QStringLiteral("IdMessage1")),
        message(std::make_shared<MailMessage>()),
        body(Value::fromObject(new StringListObject(stringsClass))) {}
  // The cast relies on body always holding the StringListObject made in the constructor.
  StringListObject& bodyLines() const { return *static_cast<StringListObject*>(body.object()); }
  // The message as it is sent, body lines included.
  MailMessage composed() const {
    // Works on a copy so that composing for Send leaves the stored message's body field untouched.
    MailMessage m = *message;
    m.body = bodyLines().items();
    return m;
  }

  std::shared_ptr<MailMessage> message;
  Value body;
};

// Holds the SMTP settings as scripts set them; connected is only a flag set by Connect and cleared
// by Disconnect.
class SmtpObject : public ComponentObject {
 public:
  explicit SmtpObject(const ClassInfo* cls) : ComponentObject(cls, QStringLiteral("IdSMTP1")) {}
  SmtpClient client;
  int authType = 1;  // satDefault: credentials when a user name is given
  bool connected = false;
  // The client as configured: without authentication no credentials go out.
  SmtpClient configured() const {
    // Returns a copy, so clearing the user name never erases what the script set in Username.
    SmtpClient c = client;
    // Value 0 is satNone in the TIdSMTPAuthenticationType enum registered below.
    if (authType == 0) c.username.clear();
    return c;
  }
};

// Carries only connection properties; no POP3 methods are registered for it.
class Pop3Object : public ComponentObject {
 public:
  explicit Pop3Object(const ClassInfo* cls) : ComponentObject(cls, QStringLiteral("IdPOP31")) {}
  QString host;
  int port = 110;
  QString username;
  QString password;
  int useTls = 0;
  int timeoutMs = 30000;
};

// Casts the call's receiver to the wrapper type the property or method was registered for.
template <class T>
T* self(CallArgs& a) {
  return a.selfAs<T>();
}

// A read and write text property of an object.
template <class T>
void textProperty(HostRegistry& r, ClassInfo& c, const char* name, QString& (*field)(T&)) {
  // The accessor is a plain function pointer, which is why the call sites pass capture-less
  // lambdas with an explicit QString& return type. The getter and setter both go through that
  // reference into the object's field.
  r.addProperty(
      c, QStringLiteral("property %1: string").arg(QLatin1String(name)),
      [field](CallArgs& a) { return Value::fromString(field(*self<T>(a))); },
      [field](CallArgs& a, const Value& v) { field(*self<T>(a)) = Convert::toString(v); });
}

// Takes the full declaration so that enum-typed properties such as AuthType and UseTLS can reuse
// it. The setter narrows the converted value to int.
template <class T>
void integerProperty(HostRegistry& r, ClassInfo& c, const QString& declaration, int& (*field)(T&)) {
  r.addProperty(
      c, declaration, [field](CallArgs& a) { return Value::fromInt(field(*self<T>(a))); },
      [field](CallArgs& a, const Value& v) { field(*self<T>(a)) = int(Convert::toInt(v)); });
}

void registerAddresses(HostRegistry& r) {
  ClassInfo& item = r.addClass(QStringLiteral("TIdEmailAddressItem"));
  r.addProperty(
      item, QStringLiteral("property Address: string"),
      [](CallArgs& a) { return Value::fromString(self<AddressItemObject>(a)->address().address); },
      [](CallArgs& a, const Value& v) {
        // Surrounding spaces are trimmed from the address, but the Name setter keeps its text as
        // given.
        self<AddressItemObject>(a)->address().address = Convert::toString(v).trimmed();
      });
  r.addProperty(
      item, QStringLiteral("property Name: string"),
      [](CallArgs& a) { return Value::fromString(self<AddressItemObject>(a)->address().name); },
      [](CallArgs& a, const Value& v) { self<AddressItemObject>(a)->address().name = Convert::toString(v); });
  r.addProperty(
      item, QStringLiteral("property Text: string"),
      [](CallArgs& a) { return Value::fromString(self<AddressItemObject>(a)->address().text()); },
      [](CallArgs& a, const Value& v) {
        self<AddressItemObject>(a)->address() = MailAddress::parse(Convert::toString(v));
      });

  ClassInfo& list = r.addClass(QStringLiteral("TIdEmailAddressList"));
  r.addProperty(
      list, QStringLiteral("property EMailAddresses: string"),
      [](CallArgs& a) {
        // Reading yields each address's text joined by ", ", which parseList below can read back.
        QStringList texts;
        for (const MailAddress& m : self<AddressListObject>(a)->list()) texts << m.text();
        return Value::fromString(texts.join(QStringLiteral(", ")));
      },
      [](CallArgs& a, const Value& v) {
        // Setting replaces the whole list; an empty string leaves it empty.
        self<AddressListObject>(a)->list() = MailAddress::parseList(Convert::toString(v));
      });
  r.addProperty(list, QStringLiteral("property Count: Integer"),
                [](CallArgs& a) { return Value::fromInt(self<AddressListObject>(a)->list().size()); });
  r.addProperty(list, QStringLiteral("property Items[Index: Integer]: TIdEmailAddressItem; default"), [](CallArgs& a) {
    auto* l = self<AddressListObject>(a);
    const qsizetype index = a.integer(0);
    // The bounds are checked here so that an out-of-range index fails at once and not at the
    // item's first use.
    if (index < 0 || index >= l->list().size())
      throw ScriptException(QStringLiteral("EListError"), QStringLiteral("List index out of bounds (%1)").arg(index));
    return l->item(a, index);
  });
  r.addMethod(list, QStringLiteral("function Add: TIdEmailAddressItem"), [](CallArgs& a) {
    auto* l = self<AddressListObject>(a);
    // Appends an empty address and returns the item for the new last index, so a script fills it
    // through Address or Name.
    l->list().append(MailAddress());
    return l->item(a, l->list().size() - 1);
  });
  r.addMethod(list, QStringLiteral("procedure Clear"), [](CallArgs& a) {
    self<AddressListObject>(a)->list().clear();
    return Value();
  });
}

void registerMessage(HostRegistry& r) {
  ClassInfo& parts = r.addClass(QStringLiteral("TIdMessageParts"));
  r.addProperty(parts, QStringLiteral("property Count: Integer"),
                [](CallArgs& a) { return Value::fromInt(self<MessagePartsObject>(a)->message->attachments.size()); });
  // Removes every attached path from the shared message; attachment objects created earlier keep
  // only their own FileName.
  r.addMethod(parts, QStringLiteral("procedure Clear"), [](CallArgs& a) {
    self<MessagePartsObject>(a)->message->attachments.clear();
    return Value();
  });
  ClassInfo& attachment = r.addClass(QStringLiteral("TIdAttachmentFile"));
  r.addConstructor(attachment,
                   QStringLiteral("constructor Create(Collection: TIdMessageParts; const FileName: string)"),
                   [](CallArgs& a) {
                     // Fails for nil or for any object that is not a MessageParts, since the path
                     // must go into a message.
                     auto* owner = dynamic_cast<MessagePartsObject*>(a.object(0));
                     if (!owner)
                       throw ScriptException(QStringLiteral("EAccessViolation"),
                                             QStringLiteral("An attachment needs the MessageParts of a message"));
                     // Only the path is stored; a missing or unreadable file is detected when the
                     // message is sent.
                     owner->message->attachments << a.string(1);
                     return Value::fromObject(new AttachmentObject(a.targetClass(), a.string(1)));
                   });
  r.addProperty(attachment, QStringLiteral("property FileName: string"),
                [](CallArgs& a) { return Value::fromString(self<AttachmentObject>(a)->fileName); });

  ClassInfo& c = r.addClass(QStringLiteral("TIdMessage"), QStringLiteral("TComponent"));
  r.addConstructor(c, QStringLiteral("constructor Create(AOwner: TObject = nil)"), [](CallArgs& a) {
    return Value::fromObject(new MessageObject(a.targetClass(), classNamed(a, "TStrings")));
  });
  r.addProperty(c, QStringLiteral("property From: TIdEmailAddressItem"), [](CallArgs& a) {
    // A new sender wrapper each read, with no list member, so it always addresses message->from.
    return Value::fromObject(
        new AddressItemObject(classNamed(a, "TIdEmailAddressItem"), self<MessageObject>(a)->message, nullptr, 0));
  });
  const std::pair<const char*, AddressList> lists[] = {{"Recipients", &MailMessage::recipients},
                                                       {"CCList", &MailMessage::ccList},
                                                       {"BccList", &MailMessage::bccList},
                                                       {"ReplyTo", &MailMessage::replyTo}};
  // The member pointer is copied into a plain local so that each property's lambda captures its
  // own list member by value.
  for (const auto& [name, member] : lists) {
    const AddressList list = member;
    r.addProperty(c, QStringLiteral("property %1: TIdEmailAddressList").arg(QLatin1String(name)), [list](CallArgs& a) {
      return Value::fromObject(
          new AddressListObject(classNamed(a, "TIdEmailAddressList"), self<MessageObject>(a)->message, list));
    });
  }
  textProperty<MessageObject>(r, c, "Subject", [](MessageObject& m) -> QString& { return m.message->subject; });
  textProperty<MessageObject>(r, c, "ContentType", [](MessageObject& m) -> QString& { return m.message->contentType; });
  textProperty<MessageObject>(r, c, "CharSet", [](MessageObject& m) -> QString& { return m.message->charSet; });
  r.addProperty(
      c, QStringLiteral("property Date: TDateTime"),
      [](CallArgs& a) {
        const QDateTime& d = self<MessageObject>(a)->message->date;
        // An unset date reads as 0.0, and toText then stamps the current time.
        return Value::fromDouble(d.isValid() ? vd::data::toOleDate(d) : 0.0);
      },
      [](CallArgs& a, const Value& v) {
        self<MessageObject>(a)->message->date = vd::data::fromOleDate(Convert::toDouble(v));
      });
  // Returns the stored Value, not a copy, so the script edits the same lines that Send later
  // composes.
  r.addProperty(c, QStringLiteral("property Body: TStrings"), [](CallArgs& a) { return self<MessageObject>(a)->body; });
  r.addProperty(c, QStringLiteral("property MessageParts: TIdMessageParts"), [](CallArgs& a) {
    return Value::fromObject(new MessagePartsObject(classNamed(a, "TIdMessageParts"), self<MessageObject>(a)->message));
  });
  r.addMethod(c, QStringLiteral("procedure Clear"), [](CallArgs& a) {
    // The message is reset in place, not by replacing the shared_ptr, so From, list and parts
    // wrappers handed out earlier stay attached to this message and see it empty.
    auto* m = self<MessageObject>(a);
    *m->message = MailMessage();
    m->bodyLines().clear();
    return Value();
  });
}

void registerSmtp(HostRegistry& r) {
  ClassInfo& c = r.addClass(QStringLiteral("TIdSMTP"), QStringLiteral("TComponent"));
  r.addConstructor(c, QStringLiteral("constructor Create(AOwner: TObject = nil)"),
                   [](CallArgs& a) { return Value::fromObject(new SmtpObject(a.targetClass())); });
  textProperty<SmtpObject>(r, c, "Host", [](SmtpObject& s) -> QString& { return s.client.host; });
  textProperty<SmtpObject>(r, c, "Username", [](SmtpObject& s) -> QString& { return s.client.username; });
  textProperty<SmtpObject>(r, c, "Password", [](SmtpObject& s) -> QString& { return s.client.password; });
  textProperty<SmtpObject>(r, c, "HeloName", [](SmtpObject& s) -> QString& { return s.client.heloName; });
  integerProperty<SmtpObject>(r, c, QStringLiteral("property Port: Integer"),
                              [](SmtpObject& s) -> int& { return s.client.port; });
  integerProperty<SmtpObject>(r, c, QStringLiteral("property ConnectTimeout: Integer"),
                              [](SmtpObject& s) -> int& { return s.client.timeoutMs; });
  integerProperty<SmtpObject>(r, c, QStringLiteral("property AuthType: TIdSMTPAuthenticationType"),
                              [](SmtpObject& s) -> int& { return s.authType; });
  r.addProperty(
      c, QStringLiteral("property UseTLS: TIdUseTLS"),
      [](CallArgs& a) { return Value::fromInt(int(self<SmtpObject>(a)->client.tls)); },
      [](CallArgs& a, const Value& v) {
        // Values are clamped to the four TIdUseTLS members. For example, 7 becomes 3
        // (utUseExplicitTLS) and -1 becomes 0.
        self<SmtpObject>(a)->client.tls = SmtpClient::Tls(qBound(qint64(0), Convert::toInt(v), qint64(3)));
      });
  r.addMethod(c, QStringLiteral("procedure Connect"), [](CallArgs& a) {
    auto* s = self<SmtpObject>(a);
    try {
      // Tries a connection with the current settings; on failure the error becomes EIdException
      // and connected stays false.
      s->configured().connect();
    } catch (const std::runtime_error& e) {
      raiseMail(QString::fromUtf8(e.what()));
    }
    s->connected = true;
    return Value();
  });
  r.addMethod(c, QStringLiteral("procedure Disconnect"), [](CallArgs& a) {
    // Only the flag is cleared here; the next Send needs a new Connect.
    self<SmtpObject>(a)->connected = false;
    return Value();
  });
  r.addMethod(c, QStringLiteral("function Connected: Boolean"),
              [](CallArgs& a) { return Value::fromBool(self<SmtpObject>(a)->connected); });
  r.addMethod(c, QStringLiteral("procedure Send(AMsg: TIdMessage)"), [](CallArgs& a) {
    auto* s = self<SmtpObject>(a);
    // Checks the flag before the argument, so an unconnected Send raises Not Connected even for
    // nil.
    if (!s->connected) raiseMail(QStringLiteral("Not Connected"));
    auto* m = dynamic_cast<MessageObject*>(a.object(0));
    if (!m) throw ScriptException(QStringLiteral("EAccessViolation"), QStringLiteral("Send needs a message"));
    try {
      // Sends with the settings as they are at this moment, so settings changed after Connect take
      // effect. Errors raised as std::runtime_error come back as EIdException.
      s->configured().send(m->composed());
    } catch (const std::runtime_error& e) {
      raiseMail(QString::fromUtf8(e.what()));
    }
    return Value();
  });
}

// Registers only constructor and properties; scripts can store POP3 settings but no call here uses
// them.
void registerPop3(HostRegistry& r) {
  ClassInfo& c = r.addClass(QStringLiteral("TIdPOP3"), QStringLiteral("TComponent"));
  r.addConstructor(c, QStringLiteral("constructor Create(AOwner: TObject = nil)"),
                   [](CallArgs& a) { return Value::fromObject(new Pop3Object(a.targetClass())); });
  textProperty<Pop3Object>(r, c, "Host", [](Pop3Object& p) -> QString& { return p.host; });
  textProperty<Pop3Object>(r, c, "Username", [](Pop3Object& p) -> QString& { return p.username; });
  textProperty<Pop3Object>(r, c, "Password", [](Pop3Object& p) -> QString& { return p.password; });
  integerProperty<Pop3Object>(r, c, QStringLiteral("property Port: Integer"),
                              [](Pop3Object& p) -> int& { return p.port; });
  integerProperty<Pop3Object>(r, c, QStringLiteral("property ConnectTimeout: Integer"),
                              [](Pop3Object& p) -> int& { return p.timeoutMs; });
  integerProperty<Pop3Object>(r, c, QStringLiteral("property UseTLS: TIdUseTLS"),
                              [](Pop3Object& p) -> int& { return p.useTls; });
}

}  // namespace

void MailClasses::registerIn(ScriptHost& host) {
  HostRegistry& r = host.Scripter().registry();
  // The order of the names gives their values, 0 to 3, which UseTLS clamps to and AuthType
  // compares against.
  r.addEnum(QStringLiteral("TIdUseTLS"), {QStringLiteral("utNoTLSSupport"), QStringLiteral("utUseImplicitTLS"),
                                          QStringLiteral("utUseRequireTLS"), QStringLiteral("utUseExplicitTLS")});
  r.addEnum(QStringLiteral("TIdSMTPAuthenticationType"),
            {QStringLiteral("satNone"), QStringLiteral("satDefault"), QStringLiteral("satSASL")});
  // The error classes are registered before the classes whose methods raise them.
  ClassInfo& error = r.addClass(QStringLiteral("EIdException"), QStringLiteral("Exception"));
  r.addClass(QStringLiteral("EIdSMTPReplyError"), error.name());
  registerAddresses(r);
  registerMessage(r);
  registerSmtp(r);
  registerPop3(r);
}

}  // namespace vd::script
