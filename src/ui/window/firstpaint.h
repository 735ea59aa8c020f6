#pragma once

#include <QWidget>

#include <functional>

/// Calls `action` once, right after `widget` has painted for the first time.
/// For start-up work that should not delay the window's first appearance.
void afterFirstPaint(QWidget *widget, std::function<void()> action);
