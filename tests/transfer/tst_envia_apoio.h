#pragma once
// What the publish tests share: a transfer window stand-in that keeps the Mensagem lines as
// "code text" and the errors the window lists in its details, and may fault on a given line; and
// a record the dialog would have validated.
#include "platform/Ansi.h"
#include "portal/Resposta.h"
#include "shell/classAmbiente.h"
#include "transfer/classFtp.h"

#include <QStringList>
#include <stdexcept>

class JanelaRegistrada final : public classFtp::Ouvinte {
public:
    QStringList linhas;
    QStringList erros;   // Geral's errors, as the window's details list them
    // the listener faults on this text ("*": on every line), as a window's handler could
    QString falhaEm;

    void Mensagem(qint16 vCodigo, const QString &vMensagem) override
    {
        linhas << QStringLiteral("%1 %2").arg(vCodigo).arg(vMensagem);
        if (falhaEm == QLatin1String("*") || (!falhaEm.isEmpty() && vMensagem == falhaEm))
            throw std::runtime_error("falha no ouvinte");
    }

    void Geral(quint8 vCodigo, const QString &vMensagem) override
    {
        if (vCodigo == 3)
            erros << vMensagem;
    }
};

// Two client companies, a description and observation that need encoding, folder and notice mode
// as the dialog sets them; validated against the environment's reference date.
inline void preencheRegistro(classAmbiente &ambiente, const QList<qint32> &clientes, const QString &pasta)
{
    ambiente.pasta = pasta;
    ambiente.Email = QStringLiteral("S");
    classEnviar &r = ambiente.Enviar;
    r.Try();
    for (const qint32 c : clientes)
        r.AddCliente(c);
    r.setTipoArquivo(2);
    r.setDescricao(QStringLiteral("Balancete 10% março"));
    r.setObservacao(QStringLiteral("Conferir & assinar"));
    r.Avisar(true);
    r.Validar(QStringLiteral("Balancete.pdf"));
}

// The folder path value of a first-level folder of the logged-in office, as the portal lists it;
// empty when there is no such folder.
inline QString pastaNivel1(const classAmbiente &ambiente, plataforma::HttpClient &http, const QString &nome)
{
    const QString resposta = plataforma::deAnsi(
        http.get(plataforma::paraAnsi(ambiente.URLBase()
                                      + QStringLiteral("printer/carregapastas.asp?e=%1&Pasta=0&Nivel=1&Admin=%2&s=%3&l=%4")
                                            .arg(ambiente.lngID_Contador)
                                            .arg(ambiente.lngAdmin)
                                            .arg(ambiente.lngSessao)
                                            .arg(ambiente.lngLogin_ID))));
    const auto registros = portal::Partes::registros(portal::Partes::secoes(resposta).valor(1));
    for (const QString &r : registros.lista()) {
        const auto campos = portal::Partes::campos(r);
        if (campos.valor(1) == nome)
            return campos.valor(0) + QStringLiteral("|0|0|0|0|");
    }
    return QString();
}
