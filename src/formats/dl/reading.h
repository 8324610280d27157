#pragma once

#include "formats/dl/reader.h"
#include "platform/progress.h"
#include "storage/header.h"

// What the readers of the single layouts share.

namespace kovalt {

/// A data section in the course of being read.
struct DLReading {
    TextReader& text;
    const dlrecord& record;
    Generation generation;
    DLData& data;
    SystemGenerator& generator;
    /// The matrix whose turn it is.
    int k = 1;

    bool older() const { return generation == Generation::older; }
    /// Skips white space, line ends included.
    bool exhausted() { return text.only_space_remains(); }
    /// The same, for a reader that needs another value. The data remember if there is none.
    bool runs_out() {
        poll();
        return data.ends_early = exhausted();
    }
    /// A checkpoint that is cheap enough for every line.
    void poll() {
        if (++polls % 1024 == 0) checkpoint(text.position(), text.size());
    }
    /// What is held of a label in the data: no more than a dataset holds, and a mark of the rest (LabelsCutWhenRead).
    std::string_view label(std::string_view word) { return data.cut_when_read.keep(word); }
    /// The next token of the text, as a label is held.
    std::string read_label() {
        TextToken token = ReadTextToken(text, longest_held_label);
        if (token.characters <= longest_held_label) return std::move(token.kept);
        return std::string(data.cut_when_read.note(token.kept, token.characters, token.whole));
    }

    unsigned polls = 0;
};

// Each of these reads matrix k into cells that are sized and filled already.

/// The layouts that give one value after another: matrices, their halves and the questionnaires.
void read_values(DLReading& reading, tsmat& m);
void ReadDLBlockMatrix(DLReading& reading, tsmat& m);
void ReadDLPartition(DLReading& reading, tsmat& m);
void ReadDLPileSort(DLReading& reading, tsmat& m);

// Each of these adds the ties of matrix k.

/// Node lists, edge lists and ranked lists.
void read_list(DLReading& reading, TieAccumulator& ties);
/// FREELIST and WORDLIST.
void read_mentions(DLReading& reading, TieAccumulator& ties);

/// The ties of all matrices of a three-dimensional layout.
void read_stack(DLReading& reading, TieAccumulator& ties);

}  // namespace kovalt
