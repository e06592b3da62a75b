#include "scripting/tools/ConsoleHostDialogs.h"

namespace vd::script {

int ConsoleHostDialogs::selectRecord(const QString& statement)
{
    m_out << "Sentencia:[" << statement << "]\n";
    m_out.flush();
    return 0;
}

bool ConsoleHostDialogs::openDocument(const QString& path)
{
    m_out << "Documento: " << path << '\n';
    m_out.flush();
    return true;
}

} // namespace vd::script
