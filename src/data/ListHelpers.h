#pragma once

#include <QString>

namespace vd::data {

// Whether the text is one of the ";"-separated entries of the list, compared in upper case.
bool estaEnLista(const QString& text, const QString& list);

}  // namespace vd::data
