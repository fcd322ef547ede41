#pragma once
// A logged-in copy of the program on one local portal: the test's home with the real transport
// behind the recording double (failures included), the computer's clock and the portal's at noon of the same day, and
// the demo office logged in. `Ambiente` lets a test use its own subclass of the environment.
//
//     EscritorioLogado<> escritorio(portal);   // QVERIFY(escritorio.logado);
//
// Tests whose bench owns the home and the environment use the two steps on their own:
//
//     escritorio::aponta(portal, home);   QVERIFY(escritorio::entra(amb));
#include "PortalLocal.h"
#include "TestHome.h"
#include "platform/CurlFtp.h"
#include "platform/CurlHttp.h"
#include "portal/classURL.h"
#include "shell/classAmbiente.h"

#include <QDateTime>

namespace escritorio {

// Points a home at the portal: its addresses, and both clocks at noon of the same day, since a
// login wants the computer's date and the portal's to agree.
inline void aponta(PortalLocal &portal, TestHome &home)
{
    portal.configura(*home.config);
    home.relogio.define(QDateTime(QDate::currentDate(), QTime(12, 0, 0)));
    portal.deslocaRelogio(QDateTime::currentDateTime().secsTo(home.relogio.agora()));
}

// Logs the environment in to the demo office, as Maria unless told otherwise.
inline bool entra(classAmbiente &amb, const QString &login = QStringLiteral("MARIA"),
                  const QString &senha = QStringLiteral("vorlin123"))
{
    return amb.Autentica(QStringLiteral("DEMO"), login, senha, 5);
}

struct Opcoes {
    // the captured document, under the home; empty: the program starts without one
    QString documento = QStringLiteral("doc.pdf");
    QByteArray conteudo = QByteArrayLiteral("%PDF-1.4\n%%EOF\n");
    QString login = QStringLiteral("MARIA");
    QString senha = QStringLiteral("vorlin123");
    bool ftpReal = false;   // the real FTP client instead of the scripted one
};

} // namespace escritorio

template <class Ambiente = classAmbiente>
struct EscritorioLogado {
    explicit EscritorioLogado(PortalLocal &portal, const escritorio::Opcoes &opcoes = {})
        : servicos(home.servicos(home.http, opcoes.ftpReal ? static_cast<plataforma::FtpClient &>(ftp) : home.ftp)),
          amb(servicos)
    {
        home.http.rede = &rede;
        escritorio::aponta(portal, home);
        if (!home.criaPastaPrograma())
            return;
        if (opcoes.documento.isEmpty()) {
            amb.IniciaSemDocumento();
        } else {
            documento = home.criaArquivo(opcoes.documento, opcoes.conteudo);
            if (!amb.Inicia(false, documento))
                return;
        }
        logado = escritorio::entra(amb, opcoes.login, opcoes.senha) && amb.Logado();
    }
    EscritorioLogado(const EscritorioLogado &) = delete;
    EscritorioLogado &operator=(const EscritorioLogado &) = delete;

    // A portal page under URLBase, as text.
    QString pede(const QString &caminho) const { return classURL(rede).AbreURL(amb.URLBase() + caminho); }

    TestHome home;
    mutable plataforma::CurlHttp rede;
    plataforma::CurlFtp ftp;
    plataforma::Servicos servicos;
    Ambiente amb;
    QString documento;
    bool logado = false;
};
