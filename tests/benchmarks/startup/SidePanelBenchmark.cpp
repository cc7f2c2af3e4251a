// The side panel's telephone book with 20,000 entries: an add, an edit, a delete and a letter
// search, each against one reset of the list's model on the same data (what showing the whole
// list anew after every change would cost). Every timing includes the list view's update.

#include "tests/benchmarks/startup/SidePanelBenchmark.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "calendar/core/datafile/DataFile.h"
#include "calendar/ui/sidepanel/CEntryDlg.h"
#include "calendar/ui/sidepanel/EntryPairsModel.h"
#include "calendar/ui/sidepanel/SidePanelLists.h"
#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"

namespace {

constexpr int kEntries = 20000;


class Panel {
public:
    Panel()
    {
        // Initials A..Z in turn, so the letters find groups spread over the whole list.
        for (int i = 0; i < kEntries; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%c-person %05d", 'A' + i % 26, i);
            data_.names.emplace_back(name);
            data_.numbers.push_back("555-" + std::to_string(10000 + i));
        }
        window_.resize(DluRect(0, 0, CalendarMainLayout::kWidenedWidth,
                               CalendarMainLayout::kHeight).size());
        lists_ = new SidePanelLists({data_.names, data_.numbers}, {data_.headers, data_.messages},
                                    &window_);
        for (const DialogControl& row : CalendarMainLayout::kLayout.controls) {
            if (QWidget* control = lists_->CreateControl(row)) {
                control->setGeometry(DluRect(row.x, row.y, row.width, row.height));
                if (row.id == CalendarIds::kPhoneList) phoneList_ = static_cast<QTreeView*>(control);
            }
        }
        lists_->Fill();
        window_.show();
        Update();
    }

    // Milliseconds for the work and the view's update that follows it.
    double Time(const std::function<void()>& work)
    {
        QElapsedTimer clock;
        clock.start();
        work();
        Update();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }

    SidePanelLists& Lists() { return *lists_; }
    // The model behind the telephone list, changed directly to time the model's own work.
    EntryPairsModel& Model()
    {
        return *qobject_cast<EntryPairsModel*>(phoneList_->model());
    }

private:
    void Update()
    {
        QCoreApplication::processEvents();
        phoneList_->viewport()->repaint();
    }

    DataFileContent data_;
    QWidget window_;
    SidePanelLists* lists_ = nullptr;
    QTreeView* phoneList_ = nullptr;
};

}  // namespace

int RunSidePanelBenchmark(int runs)
{
    Panel panel;
    EntryPairsModel& model = panel.Model();
    // The Add button with its dialog answered at once: what the user waits for after OK.
    const ScopedSeam<EntryDialogSeam> answer([](CEntryDlg& dialog) {
        dialog.SetFieldText(CalendarIds::kPhoneNameEdit, QStringLiteral("M-new person"));
        dialog.SetFieldText(CalendarIds::kPhoneNumberEdit, QStringLiteral("555"));
        dialog.findChild<QPushButton*>(QString::number(CommonIds::kOk))->click();
        return dialog.result() == QDialog::Accepted;
    });

    std::map<const char*, std::vector<double>> times;
    const char* const kReset = "reset of the model (baseline)";
    const char* const kAdd = "add";
    const char* const kAddWithDialog = "add through the Add button and dialog";
    const char* const kEdit = "edit of a name";
    const char* const kDelete = "delete";
    const char* const kLetter = "letter search (W)";
    for (int run = -1; run < runs; ++run) {  // run -1 warms the caches up
        std::map<const char*, double> once;
        once[kReset] = panel.Time([&] { model.Reload(); });
        int row = 0;
        once[kAdd] = panel.Time([&] { row = model.InsertSorted("M-added person", "555"); });
        once[kEdit] = panel.Time([&] {
            model.RemoveRow(row);
            row = model.InsertSorted("m-added person", "555");
        });
        once[kDelete] = panel.Time([&] { model.RemoveRow(row); });
        once[kAddWithDialog] = panel.Time([&] { panel.Lists().Add(); });
        model.RemoveRow(static_cast<int>(model.Pairs().FindEqual("M-new person").value()));
        once[kLetter] = panel.Time([&] { panel.Lists().LetterSearch('W'); });
        if (run < 0) continue;
        for (const auto& [name, ms] : once) times[name].push_back(ms);
    }

    const double reset = Median(times[kReset]);
    std::printf("telephone book of %d entries, median of %d runs, with the view's update\n",
                kEntries, runs);
    for (const char* name : {kReset, kAdd, kEdit, kDelete, kLetter, kAddWithDialog}) {
        const double ms = Median(times[name]);
        std::printf("  %-40s %8.3f ms  %5.2fx of the reset\n", name, ms, ms / reset);
    }
    std::printf("  (aim: add, edit, delete and letter search at most 2x the reset)\n");
    return 0;
}
