/*
 * Implements the reply helpers: Partes splits text at a separator and guards indexed access,
 * aposPrimeiraLinha takes the message after the first line break, and textoDoPortal screens
 * characters.
 */
#include "portal/Resposta.h"

#include "platform/ErrorCodes.h"

namespace portal {

Partes Partes::corta(const QString &texto, QStringView separador)
{
    // QString::split would turn empty text into one empty part; returning none keeps vazio() true.
    if (texto.isEmpty())
        return {};
    return Partes(texto.split(separador.toString()));
}

const QString &Partes::exige(qsizetype i) const
{
    if (!tem(i))
        throw plataforma::ErroPrograma(plataforma::CodigoErro::IndiceForaDoIntervalo);
    return m_partes.at(i);
}

QString aposPrimeiraLinha(const QString &resposta)
{
    const qsizetype pos = resposta.indexOf(kQuebraLinha);
    return pos < 0 ? QString() : resposta.mid(pos + kQuebraLinha.size());
}

bool textoDoPortal(QStringView resposta)
{
    for (const QChar c : resposta) {
        const char16_t u = c.unicode();
        // plataforma::deAnsi leaves the undefined bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D as U+0080..U+009F
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0x80 && u < 0xA0))
            return false;
    }
    return true;
}

} // namespace portal
