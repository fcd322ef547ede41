// The history query's reply: line 2 the count, line 1 the records of 17 fields each.
#include "BancadaFuzz.h"

#include "history/CopiaLocal.h"
#include "history/classConsultar.h"

namespace {

// The program folder holds the local copies of two records, so "Sim" has something to find.
void preparaCopias(const fuzz::Bancada &b)
{
    static const bool feito = [&b] {
        const QString pasta = historico::pastaCopias(b.pathUser);
        b.fso.criaPasta(pasta);
        b.fso.gravaBytes(pasta + QStringLiteral("7"), "pdf");
        b.fso.gravaBytes(pasta + QStringLiteral("12"), "pdf");
        return true;
    }();
    (void)feito;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Bancada &b = fuzz::Bancada::uma();
    preparaCopias(b);
    b.http.corpo = fuzz::bytes(dados, tamanho);

    classConsultar consulta(b.servicos);
    consulta.GetPar(QStringLiteral("http://127.0.0.1:8765"), 41, 7, fuzz::kSistema, QStringLiteral("7*12"), b.pathUser);
    for (const bool enviados : {false, true}) {
        qint16 quantidade = -1;
        qint64 soma = -1;
        const bool ok = consulta.Filtrar(quantidade, soma, enviados);
        FUZZ_EXIGE(ok == consulta.Erro().isEmpty());
        const TabelaConsulta &tabela = consulta.Consulta();
        if (!ok) {
            // no table of a failed query passes for a result
            FUZZ_EXIGE(tabela.isEmpty());
            continue;
        }
        FUZZ_EXIGE(quantidade > 0 && tabela.size() == quantidade + 1);
        for (const QStringList &linha : tabela)
            FUZZ_EXIGE(linha.size() == classConsultar::kCampos);
        for (qsizetype r = 0; r < quantidade; ++r) {
            const QString &local = tabela.at(r).at(classConsultar::kCampoLocal);
            FUZZ_EXIGE(local == QStringLiteral("Sim") || local == QStringLiteral("Não"));
        }
    }
    return 0;
}
