// The password lock of a garment document. The password itself is never
// kept: the header holds a salted hash of it, as text, and Decrypt hashes
// what it is given with the same salt and compares.
#include <sodium.h>

#include <cstring>
#include <string>

#include "garvel/garment/Garment.h"

namespace {
// "$1$", the salt and "$" and the hash, each 16 bytes as 22 characters of
// URL-safe base64 without padding: 48 characters, which with the closing
// zero fit the header's 50-byte field. "1" names Argon2id with the
// interactive limits.
const std::string Scheme = "$1$";
constexpr size_t SaltBytes = crypto_pwhash_SALTBYTES;
constexpr size_t HashBytes = 16;
constexpr int Base64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

bool Hash(const wxString& text, const unsigned char* salt, unsigned char* hash)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return crypto_pwhash(hash, HashBytes, utf8.data(), utf8.length(), salt,
                         crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

std::string ToText(const unsigned char* bytes, size_t n)
{
    std::string text(sodium_base64_ENCODED_LEN(n, Base64), '\0');
    sodium_bin2base64(&text[0], text.size(), bytes, n, Base64);
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool FromText(const std::string& text, unsigned char* bytes, size_t n)
{
    size_t got = 0;
    const char* end = nullptr;
    return sodium_base642bin(bytes, n, text.data(), text.size(), nullptr, &got, &end, Base64) == 0 &&
           got == n && end == text.data() + text.size();
}
} // namespace

bool CGarment::Encrypt(const wxString& text)
{
    if (m_readOnly)
        return false;
    if (text.empty())
    {
        m_password.clear();
        return true;
    }
    unsigned char salt[SaltBytes];
    unsigned char hash[HashBytes];
    if (sodium_init() < 0)
        return false;
    randombytes_buf(salt, sizeof salt);
    if (!Hash(text, salt, hash))
        return false;
    m_password = wxString::FromAscii((Scheme + ToText(salt, sizeof salt) + "$" + ToText(hash, sizeof hash)).c_str());
    return true;
}

bool CGarment::Decrypt(const wxString& text)
{
    if (!m_readOnly)
        return true;
    const std::string stored(m_password.ToAscii());
    if (stored.compare(0, Scheme.size(), Scheme) != 0 || sodium_init() < 0)
        return false;
    const size_t split = stored.find('$', Scheme.size());
    unsigned char salt[SaltBytes];
    unsigned char want[HashBytes];
    unsigned char got[HashBytes];
    if (split == std::string::npos ||
        !FromText(stored.substr(Scheme.size(), split - Scheme.size()), salt, sizeof salt) ||
        !FromText(stored.substr(split + 1), want, sizeof want) || !Hash(text, salt, got) ||
        sodium_memcmp(got, want, sizeof got) != 0)
        return false;
    m_readOnly = false;
    return true;
}
