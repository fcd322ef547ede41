// The send queue's index "vrmf.rlx" (Windows-1252 lines of ">@%" fields), as another running copy
// or a write cut short may have left it, and the data kept beside each line.
#include "BancadaFuzz.h"

#include "history/CopiaLocal.h"
#include "transfer/FilaEnvio.h"

namespace {

// Only a name the queue itself could have written is taken out, so a hostile line in the
// index cannot make this process delete anything outside its own folder.
bool copiaDaFila(const QString &copia)
{
    // the queue deletes only by a plain name: no drive-like ":" either
    return historico::nomeLocalSeguro(copia) && !copia.contains(QLatin1Char(':'))
        && transferencia::FilaEnvio::numeroCopia(copia) >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Bancada &b = fuzz::Bancada::uma();
    const QByteArray corpo = fuzz::bytes(dados, tamanho);

    QString erro;
    QString arquivo;
    bool enfileirado = false;
    transferencia::FilaEnvio fila({b.fso, b.pathUser, erro, arquivo, enfileirado});
    b.fso.criaPasta(fila.pasta());
    b.fso.criaPasta(fila.pastaArquivos());
    b.fso.criaPasta(fila.pastaDados());
    FUZZ_EXIGE(b.fso.gravaBytes(fila.indice(), corpo));

    QList<transferencia::EntradaFila> entradas;
    FUZZ_EXIGE(fila.Entradas(entradas));
    for (const transferencia::EntradaFila &e : entradas)
        FUZZ_EXIGE(e.campos.size() == 11 && !e.copia().isEmpty());

    portal::TabelasDiretorio tabelas;
    tabelas.clientes.append({QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("Padaria"), 3, true});
    bool problema = false;
    const QList<QStringList> tabela = fila.CarregaFila(problema, [] { return true; }, tabelas);
    FUZZ_EXIGE(!problema);
    for (const QStringList &linha : tabela)
        FUZZ_EXIGE(linha.size() == 11);

    // the data kept beside a line reads back as it was written
    if (const auto lidos = transferencia::DadosEnvio::deJson(corpo)) {
        const auto relidos = transferencia::DadosEnvio::deJson(lidos->json());
        FUZZ_EXIGE(relidos && relidos->json() == lidos->json());
    }

    // taking the first line out keeps every other line's bytes
    if (!entradas.isEmpty() && copiaDaFila(entradas.first().copia())) {
        const QString copia = entradas.first().copia();
        b.fso.gravaBytes(fila.pastaArquivos() + copia, "pdf");
        FUZZ_EXIGE(fila.Retira(copia));
        FUZZ_EXIGE(!b.fso.arquivoExiste(fila.pastaArquivos() + copia));
        QList<transferencia::EntradaFila> depois;
        FUZZ_EXIGE(fila.Entradas(depois));
        FUZZ_EXIGE(depois.size() == entradas.size() - 1);
    }
    return 0;
}
