// One running copy for the tests of copies in separate processes: starts an environment object on
// the document named by its argument (in the home its environment points at), captures it, prints
// the captured copy's path and ends, as a run ends, when its input closes.
#include "FakeClock.h"
#include "ScriptedUi.h"
#include "TestHome.h"
#include "platform/FileService.h"
#include "platform/SettingsStore.h"
#include "shell/classAmbiente.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    auto config = plataforma::SettingsStore::emArquivo(qEnvironmentVariable("XDG_CONFIG_HOME")
                                                       + QStringLiteral("/VorlinPrinter/Vorlin Printer.ini"));
    plataforma::FileService fso;
    ScriptedUi ui;
    FakeClock relogio;
    ScriptedHttp http;
    ScriptedFtp ftp;
    plataforma::Servicos servicos{*config, fso, ui, relogio, http, ftp};
    {
        classAmbiente ambiente(servicos);
        if (!ambiente.Inicia(false, QString::fromLocal8Bit(argv[1])) || !ambiente.Captura(QString())) {
            std::fprintf(stderr, "%s\n", qPrintable(ambiente.Erro()));
            return 1;
        }
        std::printf("%s\n", ambiente.arquivo().toLocal8Bit().constData());
        std::fflush(stdout);
        QFile entrada;
        if (entrada.open(stdin, QIODevice::ReadOnly))
            entrada.readAll();
    }
    return 0;
}
