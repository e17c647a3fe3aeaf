#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

// Checks of what config.ini brings back, made before any of it reaches the window: one changed
// byte of the saved dock state can make Qt index past its dock areas or loop for ever, and a
// saved geometry can be billions of pixels wide.

// True when `state` has the exact shape of a main window state of `version` as this window
// writes it: known markers, four dock areas at most, bounded counts and sizes, nothing left over.
bool window_state_plausible(const QByteArray &state, int version = 0);

// The saved geometry with every rectangle made to fit `available` (the screens' usable area),
// ready for restoreGeometry; empty when the bytes are not a geometry record at all.
QByteArray clipped_window_geometry(const QByteArray &geometry, const QRect &available);

// Preferences are read only from a regular file of sensible size; otherwise the window starts
// as on a first start and writes nothing back at close.
constexpr qint64 max_preferences_bytes = 1024 * 1024;
bool usable_preferences_file(const QString &path);
