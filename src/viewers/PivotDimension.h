#pragma once

#include <QCollator>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <utility>
#include <vector>

namespace vd::data {
class TMemDataSet;
}

namespace vd::viewers {

// One column of a result read once into a code per row: the codes number the column's
// distinct values (its members) in the order of their values, numbers and dates by value,
// texts by the language's collation, the empty value first. The pivot groups, filters and
// finds the rows behind a cell by these codes, so moving a field between areas or expanding a
// level never reads the result again.
class PivotDimension {
 public:
  // Codes are written once each: growing the list leaves them unset instead of zeroing a
  // million of them first.
  template <typename T>
  struct SinIniciar : std::allocator<T> {
    template <typename U>
    struct rebind {
      using other = SinIniciar<U>;
    };
    template <typename U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using Codigos = std::vector<quint32, SinIniciar<quint32>>;

  static PivotDimension codificar(const vd::data::TMemDataSet& datos, int columna, const QCollator& collator);

  int columna() const { return FColumna; }
  quint32 cardinalidad() const { return static_cast<quint32>(FMiembros.size()); }
  const Codigos& codigos() const { return FCodigos; }
  const QVariant& miembro(quint32 codigo) const { return FMiembros[codigo]; }
  // The first row holding a member, which orders members as they come in the result.
  qsizetype aparicion(quint32 codigo) const { return FAparicion[codigo]; }
  // The code of a value, or cardinalidad() when the column does not hold it.
  quint32 codigoDe(const QVariant& valor) const;
  qsizetype memoria() const;

 private:
  int FColumna = -1;
  Codigos FCodigos;
  std::vector<QVariant> FMiembros;
  std::vector<qsizetype> FAparicion;
};

}  // namespace vd::viewers
