// The Options window's drawing: the background artwork, the preview of the chosen picture and
// the thumbnails of the allocations in the day cells, decoded in the background while the wait
// cursor shows.

#include <QFrame>
#include <QPainter>
#include <algorithm>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "shared/imaging/CPicturePanel.h"

void COptionsDialog::DrawAllocations()
{
    cellTitles_ = TitlesDrawnInMonth(data_.Allocations(), shown_.Year(), shown_.Month());
    for (int cell = 0; cell < kMonthCellCount; ++cell) {
        cellPaths_[cell].clear();
        for (const std::string& title : cellTitles_[cell]) {
            // A title no picture carries draws nothing; the layers below it show.
            if (std::string path = StillPath(title); !path.empty()) {
                cellPaths_[cell].push_back(std::move(path));
            }
        }
    }
    // The decodes start once the caller is done, so that the preview loads and the window
    // paints before the workers take the processor.
    const QSize size = ThumbnailCellSize();
    const bool settled = std::all_of(cellPaths_.begin(), cellPaths_.end(), [&](const auto& paths) {
        return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return thumbnails_.IsSettled(path, size, devicePixelRatioF());
        });
    });
    if (!settled && !thumbnailsRequested_) {
        thumbnailsRequested_ = true;
        QMetaObject::invokeMethod(this, &COptionsDialog::RequestThumbnails, Qt::QueuedConnection);
    }
    UpdateWaitCursor();
    update(grid_->geometry());
    // Allocations changed, or the month: the cells tell of other pictures.
    grid_->CellDescriptionsChanged();
}

// Rows of cells may differ by a pixel; one thumbnail serves a picture in every cell.
QSize COptionsDialog::ThumbnailCellSize() const
{
    QSize size;
    for (int cell = 0; cell < kMonthCellCount; ++cell) {
        size = size.expandedTo(grid_->DayCellRect(cell).size());
    }
    return size;
}

void COptionsDialog::RequestThumbnails()
{
    thumbnailsRequested_ = false;
    const QSize size = ThumbnailCellSize();
    for (const auto& paths : cellPaths_) {
        for (const std::string& path : paths) thumbnails_.Find(path, size, devicePixelRatioF());
    }
    UpdateWaitCursor();
}

bool COptionsDialog::ThumbnailsLoading() const
{
    if (thumbnailsRequested_) return true;
    const QSize size = ThumbnailCellSize();
    return std::any_of(cellPaths_.begin(), cellPaths_.end(), [&](const auto& paths) {
        return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return thumbnails_.IsPending(path, size, devicePixelRatioF());
        });
    });
}

void COptionsDialog::UpdateWaitCursor()
{
    if (ThumbnailsLoading()) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void COptionsDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (background_.IsEmpty()) {
        painter.fillRect(rect(), palette().window());
    } else {
        background_.Draw(painter, rect());
    }
    if (previewShown_) previewPanel_->Draw(painter, previewFrame_->geometry());
    PaintThumbnails(painter);
}

void COptionsDialog::PaintThumbnails(QPainter& painter)
{
    const QSize size = ThumbnailCellSize();
    for (int cell = 0; cell < kMonthCellCount; ++cell) {
        for (const std::string& path : cellPaths_[cell]) {
            if (const Thumbnail* thumbnail = thumbnails_.Find(path, size, devicePixelRatioF())) {
                DrawThumbnail(painter, *thumbnail, grid_->DayCellRect(cell));
            }
        }
    }
}
