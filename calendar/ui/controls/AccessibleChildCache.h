#pragma once

// The children of a control's accessible reading that have no QObject of their own (the days of a
// month grid, the months of the month picker): each made when an assistive tool asks for it and
// registered with Qt's accessibility cache. A child stands for one thing (a date): when its place
// shows another, a new object takes the place, so that a screen reader, which ignores a new name
// of the object it is on, meets another object. The one replaced stays readable until its place
// is taken once more, since the screen reader still compares the new focus with it.

#include <QAccessible>
#include <array>
#include <cstddef>

// A child of that kind: an accessible object without a QObject or children of its own.
class AccessibleLeaf : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
};

template <std::size_t Count>
class AccessibleChildCache {
public:
    AccessibleChildCache() = default;
    ~AccessibleChildCache()
    {
        for (const auto* ids : {&current_, &replaced_}) {
            for (const QAccessible::Id id : *ids) {
                if (id != 0) QAccessible::deleteAccessibleInterface(id);
            }
        }
    }
    AccessibleChildCache(const AccessibleChildCache&) = delete;
    AccessibleChildCache& operator=(const AccessibleChildCache&) = delete;

    // Child `index`: the one there while `fits` (a predicate on it) holds, else a new one from
    // `make`; null outside 0 .. Count - 1.
    template <typename Fits, typename Make>
    QAccessibleInterface* Get(int index, Fits fits, Make make)
    {
        if (index < 0 || index >= static_cast<int>(Count)) return nullptr;
        const auto slot = static_cast<std::size_t>(index);
        QAccessible::Id& id = current_[slot];
        if (id != 0 && !fits(QAccessible::accessibleInterface(id))) {
            if (replaced_[slot] != 0) QAccessible::deleteAccessibleInterface(replaced_[slot]);
            replaced_[slot] = id;
            id = 0;
        }
        if (id == 0) id = QAccessible::registerAccessibleInterface(make());
        return QAccessible::accessibleInterface(id);
    }

    // The index of a child that holds its place, else -1.
    int IndexOf(const QAccessibleInterface* child) const
    {
        for (std::size_t index = 0; index < Count; ++index) {
            const QAccessible::Id id = current_[index];
            if (id != 0 && QAccessible::accessibleInterface(id) == child) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

private:
    std::array<QAccessible::Id, Count> current_{};
    std::array<QAccessible::Id, Count> replaced_{};
};
