#pragma once

struct CBiffFunction
{
    int index;
    const char* name;
    int arguments; ///< -1 for a function that takes any number
};

/// None for a number that no built-in function has.
const CBiffFunction* FindBiffFunction(int index);
