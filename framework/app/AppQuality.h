#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/content/Fields.h"

namespace TolvarGames::App {

// The value names are also the names of the engine quality levels they select.
enum class AppQuality { Low = 0, Medium = 1, High = 2 };

// The engine log filter as settings name it. Each lets through its own kind and the more severe
// ones; Exception (the default) and Information let everything through.
enum class LogFilterType { Error, Assertion, Warning, Information, Exception };

std::string_view NameOf(AppQuality quality);

}  // namespace TolvarGames::App

template <>
struct engine::EnumNames<TolvarGames::App::AppQuality> {
    static constexpr std::array values{
        std::pair{TolvarGames::App::AppQuality::Low, std::string_view("Low")},
        std::pair{TolvarGames::App::AppQuality::Medium, std::string_view("Medium")},
        std::pair{TolvarGames::App::AppQuality::High, std::string_view("High")},
    };
};

template <>
struct engine::EnumNames<TolvarGames::App::LogFilterType> {
    static constexpr std::array values{
        std::pair{TolvarGames::App::LogFilterType::Error, std::string_view("Error")},
        std::pair{TolvarGames::App::LogFilterType::Assertion, std::string_view("Assertion")},
        std::pair{TolvarGames::App::LogFilterType::Warning, std::string_view("Warning")},
        std::pair{TolvarGames::App::LogFilterType::Information, std::string_view("Information")},
        std::pair{TolvarGames::App::LogFilterType::Exception, std::string_view("Exception")},
    };
};
