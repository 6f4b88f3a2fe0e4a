// The list's part of a refresh: rebuilding the rows of 100 or 10,000 networks and painting what
// is on screen. Rows are drawn when the view asks for them, so the two should cost about the same.
#include "Classes/NetworkListModel.h"
#include "Classes/NetworkRowDelegate.h"

#include <QApplication>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

QList<SingleNetwork> networks(int count)
{
    QList<SingleNetwork> list;
    for (int index = 0; index < count; ++index) {
        const QString security = index % 4 ? QStringLiteral("WPA2") : QStringLiteral("OPEN");
        list.append(SingleNetwork(QStringLiteral("Network %1").arg(index),
                                  QStringLiteral("a0:00:00:00:%1").arg(index), security, security,
                                  -30 - index % 65, 6, 2, -92, index % 4));
    }
    return list;
}

void refreshList(benchmark::State &state)
{
    QListView view;
    NetworkListModel model;
    view.setModel(&model);
    view.setItemDelegate(new NetworkRowDelegate(&view));
    view.resize(360, 560);
    view.show();
    QCoreApplication::processEvents();
    const QList<SingleNetwork> list = networks(int(state.range(0)));
    for (auto _ : state) {
        model.reload(list, 0, QStringLiteral("Network 1"), QStringLiteral("YES"));
        view.doItemsLayout();
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}

} // namespace

BENCHMARK(refreshList)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
