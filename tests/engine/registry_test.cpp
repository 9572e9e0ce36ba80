// The component registry: data files name a type, so one name means one type.
#include <gtest/gtest.h>

#include "platform/registry.hpp"

namespace zb {
namespace {

struct First : Component {
    int a = 0;
};
struct Second : Component {
    int b = 0;
};

TEST(ComponentRegistry, AnotherTypeUnderATakenNameIsRefused) {
    ComponentRegistry registry;
    registry.add<First>("Coin").field("a", &First::a);
    try {
        registry.add<Second>("Coin");
        FAIL() << "the second type replaced the first";
    } catch (const DuplicateComponent& e) {
        EXPECT_STREQ(e.what(),
                     "component 'Coin' is registered twice, by zb::(anonymous namespace)::First "
                     "and by zb::(anonymous namespace)::Second");
    }
    const ComponentType* coin = registry.find("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->type, typeid(First));
    EXPECT_TRUE(coin->fields.contains("a"));
    EXPECT_EQ(registry.find(typeid(Second)), nullptr);
    // The same type described again (a test fixture's set-up) keeps its one entry.
    registry.add<First>("Coin").field("a", &First::a);
    EXPECT_EQ(registry.names(), std::vector<std::string>{"Coin"});
}

// Components register from static initialisers, before main: a clash stops the program
// there with one line that names the component.
TEST(ComponentRegistryDeathTest, AClashAtStartUpEndsTheProgramNamingTheComponent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            registerComponent<First>("zb::Twice", [](FieldTable<First>&) {});
            registerComponent<Second>("other::Twice", [](FieldTable<Second>&) {});
        },
        ::testing::ExitedWithCode(1), "zolbar: component 'Twice' is registered twice");
}

}  // namespace
}  // namespace zb
