#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace {

// "file:", "https:" and the like; a single letter before ':' is not taken for a scheme.
bool HasScheme(const QString& target)
{
    const QUrl url(target);
    return url.isValid() && url.scheme().size() > 1;
}

QUrl ResolveTarget(const ShellOpenRequest& request)
{
    if (HasScheme(request.target)) return QUrl(request.target);
    const QString path = QDir::isAbsolutePath(request.target)
                             ? request.target
                             : QDir(request.workingFolder).filePath(request.target);
    return QUrl::fromLocalFile(path);
}

}  // namespace

bool ShellOpen(const ShellOpenRequest& request)
{
    if (const auto& seam = ShellOpenSeam::Override()) return seam(request);
    if (request.target.isEmpty()) return false;
    return QDesktopServices::openUrl(ResolveTarget(request));
}

bool StartProcess(const ProcessStartRequest& request)
{
    if (const auto& seam = ProcessStartSeam::Override()) return seam(request);
    return QProcess::startDetached(request.program, request.arguments, request.workingFolder);
}

ScopedShellRecorder::ScopedShellRecorder(bool result)
    : result_(result),
      openSeam_([this](const ShellOpenRequest& request) {
          opened_.push_back(request);
          return result_;
      }),
      startSeam_([this](const ProcessStartRequest& request) {
          started_.push_back(request);
          return result_;
      })
{
}
