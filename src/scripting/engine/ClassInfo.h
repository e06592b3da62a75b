#pragma once

#include "scripting/engine/Signature.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vd::script {

class CallArgs;
class TypeInfo;

using NativeFunction = std::function<Value(CallArgs&)>;
using NativeSetter = std::function<void(CallArgs&, const Value&)>;

// A host class as scripts see it: constructors, methods and properties,
// implemented by native callbacks, inherited from the parent class.
class ClassInfo {
 public:
  struct Member {
    enum class Kind { Method, Constructor, Property };
    Kind kind = Kind::Method;
    Signature signature;  // properties: index parameters and the property type
    NativeFunction call;  // method or constructor body, property getter
    NativeSetter setter;  // properties; empty for read-only ones
    const ClassInfo* owner = nullptr;
  };

  ClassInfo(const QString& name, const ClassInfo* parent) : name_(name), parent_(parent) {}

  const QString& name() const { return name_; }
  const ClassInfo* parent() const { return parent_; }
  const TypeInfo* type() const { return type_; }
  void setType(const TypeInfo* type) { type_ = type; }

  Member& addMember(Member member);
  void setDefaultProperty(const QString& name) { defaultProperty_ = name.toLower(); }

  // Own or inherited member by name (any letter case).
  const Member* findMember(const QString& name) const;
  // The property that "object[index]" reaches.
  const Member* defaultProperty() const;
  bool inheritsFrom(const ClassInfo* other) const;

 private:
  QString name_;
  const ClassInfo* parent_;
  const TypeInfo* type_ = nullptr;
  std::vector<std::unique_ptr<Member>> members_;
  QHash<QString, Member*> byName_;
  QString defaultProperty_;
};

}  // namespace vd::script
