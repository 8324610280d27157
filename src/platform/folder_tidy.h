#pragma once

// The tidy of a folder before a file is staged in it. For the file code of this folder alone.

#include "platform/place.h"

namespace kovalt::detail {

/// Finishes the commits cut short in the folder of `target`, as the writer's look opened it, and removes the staging
/// files that no running program will commit: those of a process of this system that has ended, at once, and those of a
/// process elsewhere, which may still run on a machine that shares the folder, after a day. It removes only files of
/// this user's under the names that the file code makes (staging_origin): another user's, and every other file, it
/// leaves alone. A file that a marker still names is kept for its commit, and so are those of a pair's commit that has
/// no marker left and whose pair is not whole. A marker that its commit moved aside to a staging name, to remove it,
/// is no staged file: once both files of its commit stand at their targets, it goes, and so does the former first
/// target that its commit kept.
void tidy_folder(const Place& target);

}  // namespace kovalt::detail
