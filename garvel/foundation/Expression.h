#pragma once

#include <wx/string.h>

#include "garvel/GarvelExport.h"

// Reads a line of arithmetic that the user typed (a length, an angle, an inch
// measure such as 5'3/8, a row name of the size table) into a parse tree and
// evaluates it to a double.
//
// Loosest to tightest: + -, then * /, then ^ and the inch mark ', then the
// comparisons < >, then !, then a single factor. A '-' in front of a factor
// negates everything up to the end of the enclosing sum (-2+3 is -5), and a
// number is not followed by skipped spaces (3 + 4 does not parse, 3+ 4 does).
// Function names (SIN, COS, EXP, SQRT, LOG, TG, CTG, ASIN, ACOS, ATG) take
// the next factor as their operand and ignore letter case; every other name is
// a variable that the variable function resolves.
class GARVEL_API CExpression
{
public:
    // Resolves a variable name as written; false when the name is unknown.
    typedef bool (*VarFunc)(const wxString& name, double& value, void* user);

    // Deeper input than this (brackets, signs, functions inside each other, or
    // a tree this high, such as a sum of that many terms) does not parse: the
    // parser, the evaluation and the freeing of the tree all recurse.
    static constexpr int MaxDepth = 256;

    CExpression() = default;
    virtual ~CExpression();
    // Nothing copies an evaluator; a copy would own the tree twice.
    CExpression(const CExpression&) = delete;
    CExpression& operator=(const CExpression&) = delete;

    // Parses the text (trimmed of white space at both ends) into a new tree;
    // false on a syntax error, after which Value fails with error 1. Resets
    // the error code to 0.
    bool SetExpression(const wxString& text);
    // The same for UTF-8 text; null is empty text.
    bool SetExpression(const char* text);
    // out is the value of the tree (0 without one); true when this
    // evaluation set no error code.
    bool Value(double& out);
    // 0 none, 1 no parsed tree, 2 division by zero, 4 unresolved name,
    // 5 square root or logarithm out of its domain, 10 malformed node.
    unsigned long GetLastError() const { return m_error; }
    void SetVarFunc(VarFunc fn, void* user)
    {
        m_varFunc = fn;
        m_userData = user;
    }
    void SetUserData(void* user) { m_userData = user; }

protected:
    // Function codes of the tree, above every ASCII operator.
    enum : unsigned char
    {
        OP_SIN = 150,
        OP_COS,
        OP_EXP,
        OP_SQRT,
        OP_LOG,
        OP_TG,
        OP_CTG,
        OP_ASIN,
        OP_ACOS,
        OP_ATG
    };

    struct nod
    {
        nod* left = nullptr;
        nod* right = nullptr;
        unsigned char op = 0;
        double number = 0;        // '@' nodes
        wxString* name = nullptr; // '`' nodes, owned
        int depth = 1;            // height of the subtree, kept to MaxDepth
    };

    // Each returns the tree it built, or null on a syntax error (having freed
    // what it built).
    nod* expresie();
    nod* termen();
    nod* putere();
    nod* logicalOp();
    nod* sgOp();
    nod* factor();
    // found tells a syntax error apart from the absence of any name or number
    // here, which the fraction of an inch measure accepts.
    nod* identificator(bool& found);
    // The part after an inch mark: a, a/b, or nothing (0).
    nod* fraction();

    void SkipSpaces();
    // Joins the operands under a new node; null (with both freed) when the
    // tree would grow deeper than MaxDepth.
    nod* UpdateTree(unsigned char op, nod* left, nod* right);
    static nod* NumberNode(double value);
    static void Free(nod* node);
    double vexp(const nod* node);

private:
    // The character at pos; 0 past the end.
    wxUint32 At(int pos) const;
    // A left-associative level: operand { (op1 or op2) operand }.
    nod* Chain(nod* (CExpression::*operand)(), wxUint32 op1, wxUint32 op2);

    wxString m_text;
    unsigned long m_error = 0;
    int m_pos = 0;
    nod* m_root = nullptr;
    VarFunc m_varFunc = nullptr;
    void* m_userData = nullptr;
    int m_length = 0;  // of the trimmed text, where the appended zeros start
    int m_nesting = 0; // current depth of the parser's recursion
};
