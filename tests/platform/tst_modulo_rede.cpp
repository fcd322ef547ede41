// The network module loaded on a second thread: the clients that stand in for its own, the
// request sent ahead at start-up, and a module that is missing.
#include "ServidorRoteirizado.h"
#include "platform/ModuloRede.h"

#include <QTest>

using plataforma::FalhaHttp;
using plataforma::ModuloRede;

class TstModuloRede : public QObject {
    Q_OBJECT
private slots:
    void antecipadaServeOPrimeiroPedido();
    void antecipadaDeOutroEnderecoEDescartada();
    void antecipadaLevaSuaFalha();
    void vezEFtpPassamAoModulo();
    void semModuloCadaPedidoFalhaDizendoPorque();
    void moduloVerdadeiro();
};

namespace {

plataforma::OpcoesTls tlsDeTeste()
{
    plataforma::OpcoesTls tls;
    tls.arquivoCA = QStringLiteral("/etc/ca-teste.pem");
    tls.ftp = plataforma::FtpTls::Exigido;
    return tls;
}

} // namespace

// The answer came from the loading thread, before anyone asked; the same address asked again
// is a request of its own.
void TstModuloRede::antecipadaServeOPrimeiroPedido()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), tlsDeTeste(), "http://h/conf?s=1");
    QCOMPARE(rede.http().get("http://h/conf?s=1"), QByteArray("1 outra /etc/ca-teste.pem http://h/conf?s=1"));
    QVERIFY(!rede.http().ultimaFalha().falhou());
    QCOMPARE(rede.http().get("http://h/conf?s=1"), QByteArray("2 principal /etc/ca-teste.pem http://h/conf?s=1"));
}

void TstModuloRede::antecipadaDeOutroEnderecoEDescartada()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), {}, "http://h/conf?s=1");
    QCOMPARE(rede.http().get("http://h/outro"), QByteArray("2 principal  http://h/outro"));
    // too late to be the start-up's answer
    QCOMPARE(rede.http().get("http://h/conf?s=1"), QByteArray("3 principal  http://h/conf?s=1"));
}

void TstModuloRede::antecipadaLevaSuaFalha()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), {}, "http://h/erro");
    QCOMPARE(rede.http().get("http://h/erro"), QByteArray("1 outra  http://h/erro"));
    QCOMPARE(rede.http().ultimaFalha().tipo, FalhaHttp::Tipo::Status);
    QCOMPARE(rede.http().ultimaFalha().status, 500L);
    rede.http().get("http://h/certo");
    QVERIFY(!rede.http().ultimaFalha().falhou());
}

void TstModuloRede::vezEFtpPassamAoModulo()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), tlsDeTeste());
    int vezesHttp = 0;
    rede.http().defineVez([&vezesHttp] { ++vezesHttp; });
    rede.http().get("http://h/a");
    QVERIFY(vezesHttp > 0);

    auto &ftp = rede.ftp();
    int vezesFtp = 0;
    ftp.defineVez([&vezesFtp] { ++vezesFtp; });
    QVERIFY(ftp.abreSessao(plataforma::AcessoFtp::Direto));
    QVERIFY(ftp.conecta(QStringLiteral("h"), 21, QStringLiteral("u"), QStringLiteral("s")));
    QVERIFY(ftp.cifrada());
    QString diretorio;
    QVERIFY(ftp.leDiretorio(&diretorio));
    QCOMPARE(diretorio, QStringLiteral("/"));
    QVERIFY(vezesFtp >= 3);
    ftp.fecha();
    QVERIFY(!ftp.cifrada());
    QVERIFY(!ftp.conecta(QStringLiteral("recusa"), 21, QStringLiteral("u"), QStringLiteral("s")));
    QCOMPARE(ftp.ultimaFalha().mensagem, QStringLiteral("530 Login incorrect."));
}

void TstModuloRede::semModuloCadaPedidoFalhaDizendoPorque()
{
    ModuloRede rede(QStringLiteral("/nao/existe/libvorlin-rede.so"), {}, "http://portal.exemplo/conf");
    QVERIFY(rede.http().get("http://portal.exemplo/conf").isEmpty());
    const FalhaHttp falha = rede.http().ultimaFalha();
    QCOMPARE(falha.tipo, FalhaHttp::Tipo::Recusada);
    QCOMPARE(falha.host, QStringLiteral("portal.exemplo"));
    QVERIFY2(falha.detalhe.contains(QStringLiteral("módulo de rede")), qPrintable(falha.detalhe));
    QVERIFY(!rede.ftp().abreSessao(plataforma::AcessoFtp::Direto));
    QCOMPARE(rede.ftp().ultimaFalha().codigo, 2);
    QVERIFY(rede.ftp().ultimaFalha().mensagem.contains(QStringLiteral("módulo de rede")));
}

// The module the program ships, against a loopback server: one request serves the early answer.
void TstModuloRede::moduloVerdadeiro()
{
    ServidorRoteirizado servidor;
    QVERIFY(servidor.ativo());
    servidor.responde("Vorlin Printer");
    const QByteArray url = servidor.base() + "printer/printer_login_conf_b.asp?s=1&l=2";
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_REDE_REAL), {}, url);
    QCOMPARE(rede.http().get(url), QByteArray("Vorlin Printer"));
    QCOMPARE(servidor.alvos(), QList<QByteArray>{"/printer/printer_login_conf_b.asp?s=1&l=2"});
    QCOMPARE(rede.http().get(url), QByteArray("Vorlin Printer"));
    QCOMPARE(servidor.alvos().size(), 2);
}

QTEST_GUILESS_MAIN(TstModuloRede)
#include "tst_modulo_rede.moc"
