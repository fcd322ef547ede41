// The limits of the HTTP adapter against a scripted loopback server: the overall deadline of a
// reply that trickles in, the size of a reply held in memory, where a redirect may lead, and a
// download streamed piece by piece that counts only when it arrived whole with a 2xx status.
#include "ServidorRoteirizado.h"
#include "platform/CurlHttp.h"
#include "portal/classURL.h"

#include <QtTest>

using plataforma::CurlHttp;
using plataforma::FalhaHttp;
using Modo = ServidorRoteirizado::Modo;
using Roteiro = ServidorRoteirizado::Roteiro;

class TstHttpLimites : public QObject {
    Q_OBJECT

private slots:
    void prazoTotal_data();
    void prazoTotal();
    void respostaGrandeDemais();
    void redirecionamentos_data();
    void redirecionamentos();
    void baixaEmPedacos_data();
    void baixaEmPedacos();
    void baixaRecusadaPeloRecebedor();
};

void TstHttpLimites::prazoTotal_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("um byte de cada vez") << int(Modo::Gotejado);
    QTest::newRow("corpo sem fim") << int(Modo::Infinito);
}

// Bytes keep coming, so the stall time-out never fires: the deadline ends the call all the same.
void TstHttpLimites::prazoTotal()
{
    QFETCH(int, modo);
    ServidorRoteirizado servidor;
    Roteiro roteiro{QByteArray(200, 'a'), 200, Modo(modo)};
    roteiro.intervaloMs = 20;
    // paced, so the deadline comes before the size cap however fast the machine is
    roteiro.pausaMs = 20;
    servidor.define([roteiro](const QByteArray &) { return roteiro; });
    CurlHttp http(plataforma::TemposHttp{2000, 2000, 300});
    const QByteArray corpo = http.get(servidor.base() + "printer/consulta_b.asp");
    const FalhaHttp falha = http.ultimaFalha();
    QCOMPARE(int(falha.tipo), int(FalhaHttp::Tipo::Tempo));
    QVERIFY2(falha.detalhe.contains(QStringLiteral("prazo")), qPrintable(falha.detalhe));
    if (Modo(modo) == Modo::Gotejado)
        QVERIFY(corpo.size() < roteiro.corpo.size());
    QCOMPARE(classURL::DescreveFalha(falha), QStringLiteral("O portal (127.0.0.1:%1) não respondeu a tempo.").arg(servidor.porta()));
}

// A reply larger than a portal page is refused before it fills the memory.
void TstHttpLimites::respostaGrandeDemais()
{
    ServidorRoteirizado servidor;
    servidor.responde(QByteArray(), 200, Modo::Infinito);
    CurlHttp http(plataforma::TemposHttp{2000, 2000, 60000});
    const qint64 limite = 256 * 1024;
    http.defineLimiteResposta(limite);
    const QByteArray corpo = http.get(servidor.base() + "printer/dicas_b.asp");
    QCOMPARE(int(http.ultimaFalha().tipo), int(FalhaHttp::Tipo::Recusada));
    QVERIFY(corpo.size() <= limite);
    QVERIFY(classURL::DescreveFalha(http.ultimaFalha()).contains(QStringLiteral("recusada")));
}

void TstHttpLimites::redirecionamentos_data()
{
    QTest::addColumn<QByteArray>("destino");   // "" sends every request back to itself
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<int>("falha");
    QTest::addColumn<int>("pedidos");

    const QByteArray fechada = QByteArray::number(ServidorRoteirizado::portaFechada());
    QTest::newRow("outra pagina do portal") << QByteArray("/printer/novo.asp") << QByteArray("Vorlin Printer")
                                            << int(FalhaHttp::Tipo::Nenhuma) << 2;
    QTest::newRow("servidor FTP") << QByteArray("ftp://127.0.0.1:" + fechada + "/x") << QByteArray()
                                  << int(FalhaHttp::Tipo::Recusada) << 1;
    QTest::newRow("arquivo local") << QByteArray("file:///etc/passwd") << QByteArray() << int(FalhaHttp::Tipo::Recusada)
                                   << 1;
    QTest::newRow("em circulo") << QByteArray() << QByteArray() << int(FalhaHttp::Tipo::Recusada)
                                << CurlHttp::kMaxRedirecionamentos + 1;
}

void TstHttpLimites::redirecionamentos()
{
    QFETCH(QByteArray, destino);
    QFETCH(QByteArray, corpo);
    QFETCH(int, falha);
    QFETCH(int, pedidos);
    ServidorRoteirizado servidor;
    servidor.define([destino](const QByteArray &alvo) {
        if (alvo == "/printer/novo.asp")
            return Roteiro{"Vorlin Printer"};
        Roteiro volta{"mudou", 302};
        volta.cabecalhos = "Location: " + (destino.isEmpty() ? alvo : destino) + "\r\n";
        return volta;
    });
    CurlHttp http(plataforma::TemposHttp{2000, 2000, 10000});
    QCOMPARE(http.get(servidor.base() + "printer/login.asp"), corpo);
    QVERIFY2(int(http.ultimaFalha().tipo) == falha, qPrintable(http.ultimaFalha().detalhe));
    QCOMPARE(servidor.requisicoes().size(), pedidos);
}

void TstHttpLimites::baixaEmPedacos_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("falha");
    QTest::addColumn<bool>("entregue");   // whether any of the body reached the receiver

    QTest::newRow("inteiro") << 200 << int(Modo::Normal) << int(FalhaHttp::Tipo::Nenhuma) << true;
    QTest::newRow("erro 500 nao entrega nada") << 500 << int(Modo::Normal) << int(FalhaHttp::Tipo::Status) << false;
    QTest::newRow("404 tambem nao") << 404 << int(Modo::Normal) << int(FalhaHttp::Tipo::Status) << false;
    QTest::newRow("cortado") << 200 << int(Modo::Truncado) << int(FalhaHttp::Tipo::Interrompida) << true;
}

void TstHttpLimites::baixaEmPedacos()
{
    QFETCH(int, status);
    QFETCH(int, modo);
    QFETCH(int, falha);
    QFETCH(bool, entregue);
    QByteArray corpo;
    for (int i = 0; i < 1024 * 1024; ++i)
        corpo += static_cast<char>(i % 253);
    ServidorRoteirizado servidor;
    servidor.responde(corpo, status, Modo(modo));
    CurlHttp http(plataforma::TemposHttp{2000, 2000, 10000, 10000});
    QByteArray recebido;
    int pedacos = 0;
    qsizetype maior = 0;
    const bool inteiro = http.baixa(servidor.base() + "printer/consulta_b.asp?ia=1&", [&](QByteArrayView pedaco) {
        ++pedacos;
        maior = std::max(maior, pedaco.size());
        recebido += pedaco;
        return true;
    });
    QCOMPARE(inteiro, falha == int(FalhaHttp::Tipo::Nenhuma));
    QCOMPARE(int(http.ultimaFalha().tipo), falha);
    QCOMPARE(!recebido.isEmpty(), entregue);
    QCOMPARE(recebido, entregue ? corpo : QByteArray());
    // never the whole body at once
    if (entregue)
        QVERIFY2(maior < corpo.size() / 4, qPrintable(QString::number(maior)));
    QCOMPARE(http.ultimaFalha().recebidos, recebido.size());
}

// A receiver that cannot write stops the transfer at once.
void TstHttpLimites::baixaRecusadaPeloRecebedor()
{
    ServidorRoteirizado servidor;
    servidor.responde(QByteArray(), 200, Modo::Infinito);
    CurlHttp http(plataforma::TemposHttp{2000, 2000, 10000, 10000});
    int pedacos = 0;
    QVERIFY(!http.baixa(servidor.base() + "x", [&](QByteArrayView) { return ++pedacos < 3; }));
    QCOMPARE(pedacos, 3);
    QCOMPARE(int(http.ultimaFalha().tipo), int(FalhaHttp::Tipo::Recusada));
}

QTEST_GUILESS_MAIN(TstHttpLimites)
#include "tst_http_limites.moc"
