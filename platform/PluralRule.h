// The plural rule of a catalog: the C expression of its "Plural-Forms" header (nplurals=2;
// plural=(n != 1);) read once into a small tree and evaluated for each count.
#pragma once

#include <memory>
#include <string>
#include <vector>

class PluralRule {
public:
    // English's rule (two forms, the first for one).
    PluralRule();
    // Reads a header value such as "nplurals=2; plural=(n > 1);". False, with the problem, when it
    // cannot be read; the rule is then left as it was.
    bool Parse(const std::string& header, std::string& problem);

    int forms() const { return forms_; }
    // The index of the form for n, always within [0, forms()).
    int FormFor(unsigned long n) const;

    struct Node;

private:
    int forms_ = 2;
    std::shared_ptr<const Node> root_;
};
