/*
 * Answers each dialog with false and leaves the output parameters untouched.
 */
#include "dialogrunner.h"

bool DialogRunner::addApplication(QWidget *, QString *) { return false; }

bool DialogRunner::editApplication(QWidget *, const QString &, int *, bool *) { return false; }

bool DialogRunner::setup(QWidget *) { return false; }
