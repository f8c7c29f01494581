#include "garvel/foundation/Expression.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {
// Counts how deep the parser has recursed while it is inside a nesting
// construct; the count falls back when the construct is left.
class NestingGuard
{
public:
    explicit NestingGuard(int& nesting) : m_nesting(nesting) { ++m_nesting; }
    ~NestingGuard() { --m_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool TooDeep() const { return m_nesting > CExpression::MaxDepth; }

private:
    int& m_nesting;
};

// Character classes of the C locale, whatever locale is active: the text is
// Unicode, so every character from 129 up (Chinese row names of the size
// table) counts as part of a name and never as a digit.
bool IsDigit(wxUint32 c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(wxUint32 c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWide(wxUint32 c)
{
    return c >= 129;
}

// The same set that wxString::Trim removes at the ends.
bool IsSpace(wxUint32 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// atof of a run of digits and dots ("1.2.3" reads as 1.2, "." as 0), with the
// dot as decimal separator even when a German locale is active.
double ReadNumber(const std::string& run)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(run.c_str(), nullptr, cLocale);
}

struct FunctionName
{
    const char* name;
    unsigned char op;
};

// Case is ignored in the ASCII sense only, so that no other script's case
// folding can turn a variable name into a function.
bool IsFunctionName(const wxString& name, const char* function)
{
    size_t i = 0;
    for (; function[i]; ++i)
    {
        if (i >= name.length())
            return false;
        wxUint32 c = name[i].GetValue();
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        if (c != wxUint32(function[i]))
            return false;
    }
    return i == name.length();
}
} // namespace

CExpression::~CExpression()
{
    Free(m_root);
}

bool CExpression::SetExpression(const char* text)
{
    return SetExpression(text ? wxString::FromUTF8(text) : wxString());
}

bool CExpression::SetExpression(const wxString& text)
{
    m_error = 0;
    Free(m_root);
    m_root = nullptr;

    wxString trimmed(text);
    trimmed.Trim(true).Trim(false);
    if (trimmed.length() > size_t(INT_MAX - 2))
    {
        m_text.clear();
        m_length = m_pos = 0;
        return false;
    }
    m_length = int(trimmed.length());
    // The two zeros end every scan of a name or number and stop every
    // operator loop without a length check.
    m_text = trimmed;
    m_text.append(2, wxUniChar(0));
    m_pos = 0;
    m_nesting = 0;

    nod* tree = expresie();
    // A zero inside the text itself also stops the parse, but not at the
    // first appended zero: that text does not parse either.
    if (!tree || m_pos != m_length)
    {
        Free(tree);
        return false;
    }
    m_root = tree;
    return true;
}

bool CExpression::Value(double& out)
{
    out = 0;
    if (!m_root)
    {
        m_error = 1;
        return false;
    }
    // Each evaluation reports its own failures: a name that failed to
    // resolve last time may resolve now.
    m_error = 0;
    out = vexp(m_root);
    return m_error == 0;
}

wxUint32 CExpression::At(int pos) const
{
    if (pos < 0 || size_t(pos) >= m_text.length())
        return 0;
    return m_text[size_t(pos)].GetValue();
}

void CExpression::SkipSpaces()
{
    while (IsSpace(At(m_pos)))
        ++m_pos;
}

CExpression::nod* CExpression::NumberNode(double value)
{
    nod* node = new nod;
    node->op = '@';
    node->number = value;
    return node;
}

CExpression::nod* CExpression::UpdateTree(unsigned char op, nod* left, nod* right)
{
    const int depth = 1 + std::max(left ? left->depth : 0, right ? right->depth : 0);
    if (depth > MaxDepth)
    {
        Free(left);
        Free(right);
        return nullptr;
    }
    nod* node = new nod;
    node->op = op;
    node->left = left;
    node->right = right;
    node->depth = depth;
    return node;
}

void CExpression::Free(nod* node)
{
    // The depth of every tree is capped, so this recursion is bounded.
    if (!node)
        return;
    Free(node->left);
    Free(node->right);
    delete node->name;
    delete node;
}

CExpression::nod* CExpression::Chain(nod* (CExpression::*operand)(), wxUint32 op1, wxUint32 op2)
{
    nod* tree = (this->*operand)();
    while (tree)
    {
        // No spaces are skipped before an operator: after a number they are
        // left over and fail the parse.
        const wxUint32 c = At(m_pos);
        if (c != op1 && c != op2)
            break;
        ++m_pos;
        nod* right = (this->*operand)();
        if (!right)
        {
            Free(tree);
            return nullptr;
        }
        tree = UpdateTree((unsigned char)c, tree, right);
    }
    return tree;
}

CExpression::nod* CExpression::expresie()
{
    return Chain(&CExpression::termen, '+', '-');
}

CExpression::nod* CExpression::termen()
{
    return Chain(&CExpression::putere, '*', '/');
}

CExpression::nod* CExpression::putere()
{
    nod* tree = logicalOp();
    while (tree)
    {
        const wxUint32 c = At(m_pos);
        nod* right;
        if (c == '^')
        {
            ++m_pos;
            right = logicalOp();
        }
        else if (c == '\'')
        {
            ++m_pos;
            right = fraction();
        }
        else
            break;
        if (!right)
        {
            Free(tree);
            return nullptr;
        }
        tree = UpdateTree((unsigned char)c, tree, right);
    }
    return tree;
}

CExpression::nod* CExpression::fraction()
{
    bool found = false;
    nod* numerator = identificator(found);
    if (!numerator)
        return found ? nullptr : NumberNode(0); // 5' is five inches
    if (At(m_pos) != '/')
        return numerator;
    ++m_pos;
    nod* denominator = identificator(found);
    if (!denominator)
    {
        // A slash promises a denominator.
        Free(numerator);
        return nullptr;
    }
    return UpdateTree('/', numerator, denominator);
}

CExpression::nod* CExpression::logicalOp()
{
    return Chain(&CExpression::sgOp, '<', '>');
}

CExpression::nod* CExpression::sgOp()
{
    if (At(m_pos) != '!')
        return factor();
    NestingGuard guard(m_nesting);
    if (guard.TooDeep())
        return nullptr;
    ++m_pos;
    nod* operand = sgOp();
    if (!operand)
        return nullptr;
    return UpdateTree('!', nullptr, operand);
}

CExpression::nod* CExpression::factor()
{
    NestingGuard guard(m_nesting);
    if (guard.TooDeep())
        return nullptr;

    SkipSpaces();
    const wxUint32 c = At(m_pos);
    if (c == '-')
    {
        // The sign takes the rest of the sum: -2+3 is -(2+3).
        ++m_pos;
        nod* operand = expresie();
        if (!operand)
            return nullptr;
        return UpdateTree('*', NumberNode(-1), operand);
    }
    if (c == '\'')
    {
        ++m_pos;
        nod* operand = fraction();
        if (!operand)
            return nullptr;
        return UpdateTree('\'', NumberNode(0), operand);
    }
    if (c == '(' || c == '|')
    {
        ++m_pos;
        nod* inner = expresie();
        if (!inner)
            return nullptr;
        if (At(m_pos) != (c == '(' ? wxUint32(')') : c))
        {
            Free(inner);
            return nullptr;
        }
        ++m_pos;
        return c == '(' ? inner : UpdateTree('|', inner, nullptr);
    }
    bool found = false;
    return identificator(found);
}

CExpression::nod* CExpression::identificator(bool& found)
{
    static const FunctionName functions[] = {
        {"SIN", OP_SIN}, {"COS", OP_COS},   {"EXP", OP_EXP},   {"SQRT", OP_SQRT}, {"LOG", OP_LOG},
        {"TG", OP_TG},   {"CTG", OP_CTG},   {"ASIN", OP_ASIN}, {"ACOS", OP_ACOS}, {"ATG", OP_ATG},
    };

    found = false;
    SkipSpaces();
    const wxUint32 c = At(m_pos);
    if (IsDigit(c) || c == '.')
    {
        found = true;
        std::string run;
        for (wxUint32 d = c; IsDigit(d) || d == '.'; d = At(++m_pos))
            run += char(d);
        return NumberNode(ReadNumber(run));
    }
    if (!IsLetter(c) && !IsWide(c))
        return nullptr;

    found = true;
    const int start = m_pos;
    for (wxUint32 d = c; IsLetter(d) || IsDigit(d) || IsWide(d); d = At(++m_pos))
    {
    }
    const wxString name = m_text.Mid(size_t(start), size_t(m_pos - start));
    SkipSpaces();
    for (const FunctionName& function : functions)
    {
        if (IsFunctionName(name, function.name))
        {
            // SIN 2*3 is SIN(2)*3.
            nod* operand = factor();
            if (!operand)
                return nullptr;
            return UpdateTree(function.op, operand, nullptr);
        }
    }
    nod* node = new nod;
    node->op = '`';
    node->name = new wxString(name);
    return node;
}

double CExpression::vexp(const nod* node)
{
    if (!node)
    {
        m_error = 10;
        return 0;
    }
    // Operands are evaluated in separate statements: the order decides which
    // error code is left when several operations fail.
    double left = 0;
    double right = 0;
    switch (node->op)
    {
    case '+':
        right = vexp(node->right);
        left = vexp(node->left);
        return left + right;
    case '*':
        right = vexp(node->right);
        left = vexp(node->left);
        return left * right;
    case '\'':
        right = vexp(node->right);
        left = vexp(node->left);
        return left + right;
    case '-':
        left = vexp(node->left);
        right = vexp(node->right);
        return left - right;
    case '/':
        left = vexp(node->left);
        right = vexp(node->right);
        if (right == 0)
        {
            m_error = 2;
            return -1000 * left;
        }
        return left / right;
    case '^':
        left = vexp(node->left);
        right = vexp(node->right);
        return std::pow(left, right);
    case '<':
        left = vexp(node->left);
        right = vexp(node->right);
        return left < right ? 1 : 0;
    case '>':
        left = vexp(node->left);
        right = vexp(node->right);
        return left > right ? 1 : 0;
    case '!':
        return vexp(node->right) == 0 ? 1 : 0;
    case '|':
        return std::fabs(vexp(node->left));
    case '@':
        return node->number;
    case '`':
    {
        double value = 0;
        if (m_varFunc && node->name && m_varFunc(*node->name, value, m_userData))
            return value;
        m_error = 4;
        return 0;
    }
    case OP_SIN:
        return std::sin(vexp(node->left));
    case OP_COS:
        return std::cos(vexp(node->left));
    case OP_EXP:
        return std::exp(vexp(node->left));
    case OP_SQRT:
        left = vexp(node->left);
        if (left < 0)
        {
            m_error = 5;
            return 0;
        }
        return std::sqrt(left);
    case OP_LOG:
        left = vexp(node->left);
        if (left <= 0)
        {
            m_error = 5;
            return 0;
        }
        return std::log(left);
    case OP_TG:
        return std::tan(vexp(node->left));
    case OP_CTG:
        return 1 / std::tan(vexp(node->left));
    case OP_ASIN:
        return std::asin(vexp(node->left));
    case OP_ACOS:
        return std::acos(vexp(node->left));
    case OP_ATG:
        return std::atan(vexp(node->left));
    default:
        m_error = 10;
        return 0;
    }
}
