#pragma once
// The forms in which other tools store a value in a number column (as SQL
// literals), with the number platform::storedNumber counts each as: a
// number as itself, a text only when it is wholly a number as the program
// reads a typed one, anything else missing; a sample size never below 0.
// Each form counts the same whatever type the column is declared with: a
// DOUBLE column turns some texts into numbers as it stores them, a TEXT
// column numbers into texts, and either way the count is the same.
#include <cmath>

namespace testkit {

struct StoredNumberForm {
    const char* literal;
    double number;   // NaN: missing
    bool negative() const { return number < 0; }
    bool missing() const { return std::isnan(number); }
};

inline const StoredNumberForm kStoredNumberForms[] = {
    {"NULL", NAN},
    {"5", 5},
    {"-2.5", -2.5},
    {"'5'", 5},
    {"' 12 '", 12},
    {"'1e3'", 1000},
    {"'1e3x'", NAN},
    {"''", NAN},
    {"'abc'", NAN},
    {"x'31'", NAN},
    {"'0x1A'", NAN},
    {"'inf'", NAN},
    {"'NaN'", NAN},
    {"'1e999'", NAN},
    {"9e999", NAN},
    {"-9e999", NAN},
    {"'1,5'", NAN},
    {"'1 2'", NAN},
    {"'.5'", 0.5},
    {"'+7.'", 7},
    {"'-50'", -50},
    {"char(9) || '-3E-2' || char(10)", -0.03},
    {"char(160) || '8'", 8},
    {"'1d3'", NAN},
    {"'1e-400'", 0},
    {"'12 apples'", NAN},
};

// Declarations of a number column: this program's own, the ones other
// tools give, and none.
inline constexpr const char* kNumberDeclarations[] = {"DOUBLE", "TEXT", "NUMERIC", ""};

} // namespace testkit
