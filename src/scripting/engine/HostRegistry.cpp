/*
 * Holds every type, class, host function, host variable and constant that scripts can name, each
 * looked up by lower-case name. The constructor sets up the built-in scalar types, their aliases
 * and TObject; the add methods turn a Pascal-style declaration text into a Signature through
 * parseDeclaration and store the entry. Nearly every change raises generation_, which the engine
 * compares against its compiled generation to know the program is stale. Types and classes are
 * owned in types_ and classes_; functions, variables and constants live as shared pointers in
 * maps, where a later registration under the same lower-case name replaces the earlier entry.
 */
#include "scripting/engine/HostRegistry.h"

#include "scripting/engine/Lexer.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/engine/SetData.h"

#include <limits>

namespace vd::script {

namespace {

// Any declaration failure is a compile-kind error without a source position that quotes the whole
// declaration text.
[[noreturn]] void badDeclaration(const QString& declaration, const QString& why) {
  throw ScriptError(ScriptError::Kind::Compile,
                    QStringLiteral("Invalid host declaration \"%1\": %2").arg(declaration, why), SourcePos{});
}

}  // namespace

HostRegistry::HostRegistry() {
  // Each integer type stores its size and bounds; for example Byte spans 0..255 and SmallInt
  // -32768..32767.
  addIntegerType(QStringLiteral("Integer"), IntSize::S32, std::numeric_limits<qint32>::min(),
                 std::numeric_limits<qint32>::max());
  // makeType stores names lowered, so the cached pointer is read back with the lower-case key.
  integer_ = typesByName_.value(QStringLiteral("integer"));
  addTypeAlias(QStringLiteral("LongInt"), QStringLiteral("Integer"));
  addIntegerType(QStringLiteral("Int64"), IntSize::S64, std::numeric_limits<qint64>::min(),
                 std::numeric_limits<qint64>::max());
  int64_ = typesByName_.value(QStringLiteral("int64"));
  addTypeAlias(QStringLiteral("NativeInt"), QStringLiteral("Int64"));
  // UInt64 and QWord are aliases of Int64 and so share its signed range.
  addTypeAlias(QStringLiteral("UInt64"), QStringLiteral("Int64"));
  addTypeAlias(QStringLiteral("QWord"), QStringLiteral("Int64"));
  addIntegerType(QStringLiteral("Cardinal"), IntSize::U32, 0, std::numeric_limits<quint32>::max());
  addTypeAlias(QStringLiteral("LongWord"), QStringLiteral("Cardinal"));
  addTypeAlias(QStringLiteral("DWord"), QStringLiteral("Cardinal"));
  addIntegerType(QStringLiteral("SmallInt"), IntSize::S16, -32768, 32767);
  addIntegerType(QStringLiteral("Word"), IntSize::U16, 0, 65535);
  addIntegerType(QStringLiteral("ShortInt"), IntSize::S8, -128, 127);
  addIntegerType(QStringLiteral("Byte"), IntSize::U8, 0, 255);

  double_ = makeType(TypeKind::Double, QStringLiteral("Double"));
  for (const char* alias : {"Extended", "Real", "Single", "Currency", "Comp"})
    addTypeAlias(QString::fromLatin1(alias), QStringLiteral("Double"));
  // TDateTime is its own Double type so conversions can tell dates apart by isDateTime; TDate and
  // TTime point to this same type.
  TypeInfo* dateTime = makeType(TypeKind::Double, QStringLiteral("TDateTime"));
  dateTime->isDateTime = true;
  dateTime_ = dateTime;
  addTypeAlias(QStringLiteral("TDate"), QStringLiteral("TDateTime"));
  addTypeAlias(QStringLiteral("TTime"), QStringLiteral("TDateTime"));

  TypeInfo* boolean = makeType(TypeKind::Boolean, QStringLiteral("Boolean"));
  // high bounds the ordinal range: Boolean covers 0..1, Char 0..0xFFFF.
  boolean->high = 1;
  boolean_ = boolean;
  addTypeAlias(QStringLiteral("ByteBool"), QStringLiteral("Boolean"));
  addTypeAlias(QStringLiteral("WordBool"), QStringLiteral("Boolean"));
  addTypeAlias(QStringLiteral("LongBool"), QStringLiteral("Boolean"));

  TypeInfo* chr = makeType(TypeKind::Char, QStringLiteral("Char"));
  chr->high = 0xFFFF;
  char_ = chr;
  addTypeAlias(QStringLiteral("AnsiChar"), QStringLiteral("Char"));
  addTypeAlias(QStringLiteral("WideChar"), QStringLiteral("Char"));

  string_ = makeType(TypeKind::String, QStringLiteral("string"));
  for (const char* alias : {"AnsiString", "WideString", "UnicodeString", "ShortString", "UTF8String"})
    addTypeAlias(QString::fromLatin1(alias), QStringLiteral("string"));

  variant_ = makeType(TypeKind::Variant, QStringLiteral("Variant"));
  addTypeAlias(QStringLiteral("OleVariant"), QStringLiteral("Variant"));
  // Void has an empty name, so makeType never indexes it and no script can name it.
  void_ = makeType(TypeKind::Void, QString());
  nil_ = makeType(TypeKind::Nil, QStringLiteral("nil"));

  // TObject is added with no parent and is the class the engine's registerClass uses as default
  // parent.
  objectClass_ = &addClass(QStringLiteral("TObject"), QString());
}

HostRegistry::~HostRegistry() = default;

TypeInfo* HostRegistry::makeType(TypeKind kind, const QString& name) {
  types_.push_back(std::make_unique<TypeInfo>(kind, name));
  TypeInfo* t = types_.back().get();
  // Unnamed types are owned but not indexed; a reused name replaces the map entry while the older
  // TypeInfo stays owned in types_.
  if (!name.isEmpty()) typesByName_.insert(name.toLower(), t);
  return t;
}

void HostRegistry::addIntegerType(const QString& name, IntSize size, qint64 low, qint64 high) {
  TypeInfo* t = makeType(TypeKind::Integer, name);
  t->intSize = size;
  t->low = low;
  t->high = high;
}

void HostRegistry::addTypeAlias(const QString& name, const QString& existingType) {
  // The alias maps to the same TypeInfo, not a copy; an unknown existing type adds nothing, though
  // the generation still changes.
  if (const TypeInfo* t = findType(existingType)) typesByName_.insert(name.toLower(), t);
  ++generation_;
}

const TypeInfo* HostRegistry::findType(const QString& name) const { return typesByName_.value(name.toLower()); }

const HostFunction* HostRegistry::findFunction(const QString& name) const {
  return functions_.value(name.toLower()).get();
}

const HostVariable* HostRegistry::findVariable(const QString& name) const {
  return variables_.value(name.toLower()).get();
}

const HostConstant* HostRegistry::findConstant(const QString& name) const {
  return constants_.value(name.toLower()).get();
}

const ClassInfo* HostRegistry::findClass(const QString& name) const { return classesByName_.value(name.toLower()); }

ClassInfo* HostRegistry::editClass(const QString& name) {
  // Raised before returning because the caller may change the class through the pointer, even when
  // the name is unknown and the result is null.
  ++generation_;
  return classesByName_.value(name.toLower());
}

const TypeInfo* HostRegistry::typeFromName(const QString& name) {
  // Empty means Variant, a known name gives its type, and any other unknown name that is not an
  // array form also becomes Variant without an error.
  if (name.isEmpty()) return variant_;
  if (const TypeInfo* t = findType(name)) return t;
  const QString lower = name.toLower();
  if (lower.startsWith(QLatin1String("array of "))) {
    // mid(9) skips the nine characters of "array of "; "array of Integer" gets Integer elements
    // and "array of const" Variant elements.
    const QString elementName = name.mid(9).trimmed();
    TypeInfo* t = makeType(TypeKind::OpenArray, QString());
    t->element =
        elementName.compare(QLatin1String("const"), Qt::CaseInsensitive) == 0 ? variant_ : typeFromName(elementName);
    t->name = QStringLiteral("array of ") + elementName;
    // Cached under the full lower-case name, so later lookups of the same array form hit findType
    // and reuse this type.
    typesByName_.insert(lower, t);
    return t;
  }
  return variant_;
}

void HostRegistry::resolve(const Signature& signature) {
  for (const Signature::Param& p : signature.params) {
    // Only entries still null are filled, so resolving a signature again changes nothing; a
    // procedure's result becomes void.
    if (!p.type) p.type = typeFromName(p.typeName);
  }
  if (!signature.resultType)
    signature.resultType = signature.isFunction ? typeFromName(signature.resultTypeName) : void_;
}

// declaration -> [CLASS] [PROCEDURE|FUNCTION|CONSTRUCTOR|DESTRUCTOR|PROPERTY|VAR] name
//                [('(' | '[') paramGroup {';' paramGroup} (')' | ']')] [':' typeName] {';' [DEFAULT]}
// paramGroup  -> [VAR|CONST|OUT] name {',' name} [':' typeName] ['=' literal]
// typeName    -> ident | STRING | ARRAY OF (ident | STRING | CONST)
Signature HostRegistry::parseDeclaration(const QString& declaration, bool property, bool* isDefault) {
  std::vector<Token> tokens;
  try {
    // The script lexer tokenizes the text, so keywords and literals read as in scripts; its error
    // is reported as a bad declaration. Parsing stops at the EndOfFile token checked at the end.
    tokens = Lexer(declaration).tokenize();
  } catch (const ScriptError& e) {
    badDeclaration(declaration, e.message());
  }
  size_t i = 0;
  auto at = [&](TokenKind k) { return tokens[i].kind == k; };
  auto isWord = [&](const char* w) {
    return tokens[i].kind == TokenKind::Identifier &&
           tokens[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  };
  auto expect = [&](TokenKind k) {
    if (!at(k)) badDeclaration(declaration, Lexer::describe(k) + QStringLiteral(" expected"));
    ++i;
  };
  auto typeName = [&]() -> QString {
    // string and array are lexer keywords, so they are matched as tokens; the text returned is the
    // form typeFromName understands.
    if (at(TokenKind::String)) {
      ++i;
      return QStringLiteral("string");
    }
    if (at(TokenKind::Array)) {
      ++i;
      expect(TokenKind::Of);
      if (at(TokenKind::Const)) {
        ++i;
        return QStringLiteral("array of const");
      }
      if (at(TokenKind::String)) {
        ++i;
        return QStringLiteral("array of string");
      }
      if (!at(TokenKind::Identifier)) badDeclaration(declaration, QStringLiteral("type expected"));
      return QStringLiteral("array of ") + tokens[i++].text;
    }
    if (!at(TokenKind::Identifier)) badDeclaration(declaration, QStringLiteral("type expected"));
    return tokens[i++].text;
  };
  auto literal = [&]() -> Value {
    // A leading minus negates only numeric literals; "[]" is the empty set, and true, false,
    // unassigned, null and registered constants such as enum members are accepted, so "= -1" gives
    // Integer -1.
    bool negative = false;
    if (at(TokenKind::Minus)) {
      negative = true;
      ++i;
    }
    const Token& t = tokens[i++];
    switch (t.kind) {
      case TokenKind::IntegerLiteral: return Value::fromInt(negative ? -t.intValue : t.intValue);
      case TokenKind::RealLiteral: return Value::fromDouble(negative ? -t.realValue : t.realValue);
      case TokenKind::StringLiteral: return Value::fromString(t.text);
      case TokenKind::Nil: return Value::nilObject();
      case TokenKind::LBracket: expect(TokenKind::RBracket); return Value::fromSet(nullptr);
      case TokenKind::Identifier:
        if (t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return Value::fromBool(true);
        if (t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return Value::fromBool(false);
        if (t.text.compare(QLatin1String("unassigned"), Qt::CaseInsensitive) == 0) return Value();
        if (t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return Value::null();
        if (const HostConstant* c = findConstant(t.text)) return c->value;
        break;
      default: break;
    }
    // badDeclaration never returns, so any case that breaks out of the switch ends here as an
    // error.
    badDeclaration(declaration, QStringLiteral("constant expected for a default value"));
  };

  Signature sig;
  // A class prefix and the member keyword are skipped; only function marks the signature as
  // returning a value.
  if (at(TokenKind::Class)) ++i;
  if (at(TokenKind::Function)) {
    sig.isFunction = true;
    ++i;
  } else if (at(TokenKind::Procedure) || at(TokenKind::Constructor) || at(TokenKind::Destructor) ||
             at(TokenKind::Property) || at(TokenKind::Var)) {
    ++i;
  }
  if (!at(TokenKind::Identifier)) badDeclaration(declaration, QStringLiteral("name expected"));
  sig.name = tokens[i++].text;
  if (at(TokenKind::LParen) || at(TokenKind::LBracket)) {
    // Parentheses and the square brackets of indexed properties are both accepted, each closed by
    // its own kind.
    const TokenKind close = at(TokenKind::LParen) ? TokenKind::RParen : TokenKind::RBracket;
    ++i;
    while (!at(close)) {
      ParamMode mode = ParamMode::Value;
      if (at(TokenKind::Var)) {
        mode = ParamMode::Var;
        ++i;
      } else if (at(TokenKind::Const)) {
        mode = ParamMode::Const;
        ++i;
      } else if (at(TokenKind::Out)) {
        mode = ParamMode::Out;
        ++i;
      }
      QStringList names;
      // Names in one group share mode, type and default: "a, b: Integer = 0" yields two
      // parameters, each defaulting to 0.
      for (;;) {
        if (!at(TokenKind::Identifier)) badDeclaration(declaration, QStringLiteral("parameter name expected"));
        names << tokens[i++].text;
        if (!at(TokenKind::Comma)) break;
        ++i;
      }
      QString type;
      if (at(TokenKind::Colon)) {
        ++i;
        type = typeName();
      }
      bool hasDefault = false;
      Value def;
      if (at(TokenKind::Equal)) {
        ++i;
        hasDefault = true;
        def = literal();
      }
      for (const QString& n : names) {
        Signature::Param p;
        p.name = n;
        p.mode = mode;
        // An empty type name later resolves to Variant through typeFromName.
        p.typeName = type;
        p.hasDefault = hasDefault;
        p.defaultValue = def;
        sig.params.push_back(std::move(p));
      }
      if (at(TokenKind::Semicolon))
        ++i;
      else if (!at(close))
        badDeclaration(declaration, QStringLiteral("';' or closing bracket expected"));
    }
    // Consumes the closing bracket that ended the loop.
    ++i;
  }
  if (at(TokenKind::Colon)) {
    ++i;
    sig.resultTypeName = typeName();
    // For properties and variables a ": type" means a readable value, so the signature is marked
    // as a function.
    if (property) sig.isFunction = true;
  }
  while (at(TokenKind::Semicolon)) {
    ++i;
    if (isWord("default")) {
      // A "default" directive only sets the caller's flag; other directive words are skipped.
      if (isDefault) *isDefault = true;
      ++i;
    } else if (at(TokenKind::Identifier)) {
      ++i;  // overload, stdcall and the like
    }
  }
  if (!at(TokenKind::EndOfFile))
    badDeclaration(declaration, QStringLiteral("unexpected %1").arg(Lexer::describe(tokens[i].kind)));
  // A function without a result type is refused, such as "function F"; procedures and untyped
  // properties pass.
  if (sig.isFunction && sig.resultTypeName.isEmpty())
    badDeclaration(declaration, QStringLiteral("result type expected"));
  return sig;
}

HostFunction& HostRegistry::addFunction(const QString& declaration, NativeFunction fn) {
  auto f = std::make_shared<HostFunction>();
  // Parsed before anything is stored, so a bad declaration leaves the registry unchanged;
  // parameter types are left for resolve.
  f->signature = parseDeclaration(declaration);
  f->call = std::move(fn);
  const QString key = f->signature.name.toLower();
  functions_.insert(key, f);
  ++generation_;
  return *f;
}

HostVariable& HostRegistry::addVariable(const QString& declaration, std::function<Value()> get,
                                        std::function<void(const Value&)> set) {
  // Parsed in property mode, so "X: Integer" yields the type name; the TypeInfo itself is resolved
  // when a program is compiled against it.
  const Signature sig = parseDeclaration(declaration, true);
  auto v = std::make_shared<HostVariable>();
  v->name = sig.name;
  v->typeName = sig.resultTypeName;
  v->get = std::move(get);
  v->set = std::move(set);
  variables_.insert(v->name.toLower(), v);
  ++generation_;
  return *v;
}

ClassInfo& HostRegistry::addClass(const QString& name, const QString& parentName) {
  // The parent must already be registered; an empty parent name makes a root class.
  const ClassInfo* parent = parentName.isEmpty() ? nullptr : findClass(parentName);
  if (!parentName.isEmpty() && !parent) badDeclaration(name, QStringLiteral("unknown parent class %1").arg(parentName));
  classes_.push_back(std::make_unique<ClassInfo>(name, parent));
  ClassInfo* cls = classes_.back().get();
  // Each class also gets a Class TypeInfo pointing back at it, so scripts can name it as a type.
  TypeInfo* t = makeType(TypeKind::Class, name);
  t->classInfo = cls;
  cls->setType(t);
  classesByName_.insert(name.toLower(), cls);
  ++generation_;
  return *cls;
}

ClassInfo::Member& HostRegistry::addConstructor(ClassInfo& cls, const QString& declaration, NativeFunction fn) {
  ClassInfo::Member m;
  m.kind = ClassInfo::Member::Kind::Constructor;
  m.signature = parseDeclaration(declaration);
  // A constructor always returns the class it constructs, whatever its declaration says.
  m.signature.isFunction = true;
  m.signature.resultTypeName = cls.name();
  m.call = std::move(fn);
  ++generation_;
  return cls.addMember(std::move(m));
}

ClassInfo::Member& HostRegistry::addMethod(ClassInfo& cls, const QString& declaration, NativeFunction fn) {
  ClassInfo::Member m;
  m.kind = ClassInfo::Member::Kind::Method;
  m.signature = parseDeclaration(declaration);
  m.call = std::move(fn);
  ++generation_;
  return cls.addMember(std::move(m));
}

ClassInfo::Member& HostRegistry::addProperty(ClassInfo& cls, const QString& declaration, NativeFunction getter,
                                             NativeSetter setter) {
  bool isDefault = false;
  ClassInfo::Member m;
  m.kind = ClassInfo::Member::Kind::Property;
  m.signature = parseDeclaration(declaration, true, &isDefault);
  m.call = std::move(getter);
  m.setter = std::move(setter);
  // A property declared with "; default" becomes the class's default property.
  if (isDefault) cls.setDefaultProperty(m.signature.name);
  ++generation_;
  return cls.addMember(std::move(m));
}

const TypeInfo* HostRegistry::addEnum(const QString& typeName, const QStringList& names) {
  TypeInfo* t = makeType(TypeKind::Enum, typeName);
  t->enumNames = names;
  t->low = 0;
  // Ordinals run from 0 to size-1; for names Red, Green this gives 0..1 and constants Red = 0,
  // Green = 1, while an empty list gives high = -1.
  t->high = names.size() - 1;
  for (int i = 0; i < names.size(); ++i) {
    auto c = std::make_shared<HostConstant>();
    c->name = names.at(i);
    c->value = Value::fromInt(i);
    c->type = t;
    // Enum members become global constants, so declaration defaults and scripts can name them.
    constants_.insert(c->name.toLower(), c);
  }
  ++generation_;
  return t;
}

const TypeInfo* HostRegistry::addSetType(const QString& typeName, const QString& elementTypeName) {
  TypeInfo* t = makeType(TypeKind::Set, typeName);
  // The element type is resolved now, so it must be registered before the set type or it becomes
  // Variant.
  t->element = typeFromName(elementTypeName);
  ++generation_;
  return t;
}

const TypeInfo* HostRegistry::addRecordType(const QString& typeName, const QStringList& fields) {
  TypeInfo* t = makeType(TypeKind::Record, typeName);
  for (const QString& field : fields) {
    // Each field text is a property-style "Name: Type" declaration; fields are added in order,
    // which conversions pair with record items by index.
    const Signature sig = parseDeclaration(field, true);
    t->addField(sig.name, typeFromName(sig.resultTypeName));
  }
  ++generation_;
  return t;
}

const TypeInfo* HostRegistry::addArrayType(const QString& typeName, const QString& elementTypeName) {
  TypeInfo* t = makeType(TypeKind::DynArray, typeName);
  // Same rule as sets: an element type not yet registered resolves to Variant.
  t->element = typeFromName(elementTypeName);
  ++generation_;
  return t;
}

void HostRegistry::addConstant(const QString& name, const Value& value, const QString& typeName) {
  auto c = std::make_shared<HostConstant>();
  c->name = name;
  c->value = value;
  // An empty type name gives Variant.
  c->type = typeFromName(typeName);
  constants_.insert(name.toLower(), c);
  ++generation_;
}

}  // namespace vd::script
